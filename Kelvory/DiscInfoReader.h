// CDiscInfoReader: reads the disc-information file "New.xml" over TinyXML. The file is taken as
// UTF-8 (as the main program writes it), with bytes that are not valid UTF-8 read as
// Windows-1252. A path names such a file when its extension is ".xml" in any case.
#pragma once

#include "DiscInfo.h"

#include <optional>
#include <string>
#include <string_view>

class CDiscInfoReader {
public:
    static bool IsDiscInfoPath(std::string_view path);
    // Null when the text does not parse as XML.
    static std::optional<kelvory::DiscInfo> Parse(std::string_view bytes, std::string* error = nullptr);
    // Null when the file cannot be read or does not parse.
    static std::optional<kelvory::DiscInfo> ReadFile(const std::string& path, std::string* error = nullptr);

    static constexpr std::size_t kMaxFileSize = 16u << 20;
};
