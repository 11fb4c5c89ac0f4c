// Command-line parsing with the send-to flag.
#include "engine/ExCommandLineInfo.h"

void CExCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool) {
    if (isFlag) {
        static const std::string key = "sendto=";
        const std::size_t pos = param.find(key);
        if (pos != std::string::npos) {
            m_strSendToDevice = param.substr(pos + key.size());
            return;
        }
        m_otherFlags.push_back(param);
        return;
    }
    m_fileList.push_back(param);
    if (m_strFileName.empty())
        m_strFileName = param;
}

void CExCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        // Paths begin with "/" here, so only "-" introduces a flag.
        const bool isFlag = arg.size() > 1 && arg[0] == '-';
        ParseParam(isFlag ? arg.substr(1) : arg, isFlag, i == argc - 1);
    }
}
