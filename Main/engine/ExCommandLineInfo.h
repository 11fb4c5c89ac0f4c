// The main program's command line: the files to open or send and the send-to device name.
#pragma once

#include <string>
#include <vector>

class CExCommandLineInfo {
public:
    // One argument; a flag has its leading "-" removed already.
    void ParseParam(const std::string& param, bool isFlag, bool isLast);
    // Every argument of argv (argv[0] excluded), flags recognised by a leading "-".
    void ParseCommandLine(int argc, const char* const* argv);

    std::vector<std::string> m_fileList;
    std::string m_strSendToDevice;
    // The first file, as the framework's open-file command would take it.
    std::string m_strFileName;
    // Flags passed on to the framework's own parsing, in order.
    std::vector<std::string> m_otherFlags;
};
