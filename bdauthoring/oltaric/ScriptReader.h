// CScriptReader: reads an XML authoring script into a zero-filled AuthoringJob. The element names
// are the record's field names; repeated elements are numbered from 0 in document order and the
// ones numbered 1..count are read (element 0 is a placeholder). Numbers are parsed in the C
// locale whatever the user's locale. The XML parsing is TinyXML's.
//
// Threads: runs on the caller's thread of fuAuthor_Script; posts nothing.
#pragma once

#include "AuthoringJob.h"
#include "Worker.h"

#include <string>

namespace oltaric {

class CScriptReader : public CWorker {
public:
    CScriptReader() = default;
    ~CScriptReader();
    CScriptReader(const CScriptReader&) = delete;
    CScriptReader& operator=(const CScriptReader&) = delete;

    // Fills `job` from the script at `path`; empty on success, else the error text (the job then
    // holds what was read before the failure and must not be authored).
    std::string ReadScript(const std::string& path, AuthoringJob& job);

private:
    std::string script_; // the memory copy of the script while it is read
};

// Number readers with the C library's atoi/atof rules, independent of the user's locale.
std::int32_t ScriptAtoi(const char* text);
double ScriptAtof(const char* text);
// Three letters packed as c0*65536 + c1*256 + c2 (missing letters 0); empty text gives 0.
std::uint32_t PackLanguageCode(const char* text);

} // namespace oltaric
