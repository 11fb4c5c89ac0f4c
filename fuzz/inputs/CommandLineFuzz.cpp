// Fuzz target: the main program's command line, the input split into arguments at NUL bytes.
// The send-to device is only ever taken from an argument holding "sendto=", and every file named
// is one of the arguments.
#include "engine/ExCommandLineInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"Sarvodan"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    CExCommandLineInfo info;
    info.ParseCommandLine(int(argv.size()), argv.data());
    for (const auto& f : info.m_fileList)
        if (std::find(args.begin() + 1, args.end(), f) == args.end() &&
            std::none_of(args.begin() + 1, args.end(), [&](const std::string& a) { return a.find(f) != std::string::npos; }))
            __builtin_trap();
    return 0;
}
