// The registry-export text format of one hive file (UTF-8):
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Company]
//   @="default value"
//   "Name"="text with \"quotes\" and \\ backslashes"
//   "Count"=dword:0000002a
//   "Big"=hex(b):2a,00,00,00,00,00,00,00
//   "Blob"=hex:01,02,03
//   "Path"=hex(2):...            REG_EXPAND_SZ, UTF-16LE with terminator
//   "List"=hex(7):...            REG_MULTI_SZ, UTF-16LE, each string terminated, then a final 0
//   "Lines"=hex(1):...           REG_SZ holding control characters (newlines), UTF-16LE
//
//   ; end of registry store
//
// Every key has its own section, so empty keys survive. The closing comment marks a complete
// file: a file without it (cut off while written by something other than the store, or
// truncated on disk) is reported as damaged rather than read in part.
#pragma once

#include "registry/KeyNode.h"

#include <string>
#include <string_view>

namespace registry {

class RegFileFormat {
public:
    static constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
    static constexpr std::string_view kEndMarker = "; end of registry store";

    // Fills `root` (cleared first) from the text. rootName is the hive's name as written in the
    // section headers ("HKEY_CURRENT_USER"). Returns an empty string on success, else what is wrong
    // (with the line number); `root` is then unspecified.
    static std::string Parse(std::string_view text, std::string_view rootName, KeyNode& root);
    static std::string Serialize(const KeyNode& root, std::string_view rootName);
};

} // namespace registry
