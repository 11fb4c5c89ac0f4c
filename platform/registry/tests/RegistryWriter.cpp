// Test helper: writes `count` REG_DWORD values named "<prefix>-<i>" into HKCU\<key>, one change
// at a time, so that two of these started at once contend for the same store file.
//   registry_test_writer <key> <prefix> <count>
#include "registry/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: registry_test_writer <key> <prefix> <count>\n");
        return 2;
    }
    int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, argv[1], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != 0)
            return 1;
        std::string name = std::string(argv[2]) + "-" + std::to_string(i);
        DWORD v = DWORD(i);
        const BYTE bytes[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        LONG r = RegSetValueExA(key, name.c_str(), 0, REG_DWORD, bytes, 4);
        RegCloseKey(key);
        if (r != 0)
            return 1;
    }
    return 0;
}
