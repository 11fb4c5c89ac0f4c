// The registry calls of RegistryKey, overloaded on the character type: char selects the A
// functions (UTF-8, the 8-bit programs), char16_t the W functions (the UTF-16 programs).
#pragma once

#include "registry/Registry.h"

namespace common::regcall {

inline LONG CreateKey(HKEY root, const char* sub, REGSAM sam, PHKEY out) {
    return RegCreateKeyExA(root, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, out, nullptr);
}
inline LONG CreateKey(HKEY root, const char16_t* sub, REGSAM sam, PHKEY out) {
    return RegCreateKeyExW(root, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, out, nullptr);
}
inline LONG Query(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size) {
    return RegQueryValueExA(key, name, nullptr, type, data, size);
}
inline LONG Query(HKEY key, const char16_t* name, DWORD* type, BYTE* data, DWORD* size) {
    return RegQueryValueExW(key, name, nullptr, type, data, size);
}
inline LONG Set(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD size) {
    return RegSetValueExA(key, name, 0, type, data, size);
}
inline LONG Set(HKEY key, const char16_t* name, DWORD type, const BYTE* data, DWORD size) {
    return RegSetValueExW(key, name, 0, type, data, size);
}
inline LONG EnumValue(HKEY key, DWORD i, char* name, DWORD* len, DWORD* type, BYTE* data, DWORD* size) {
    return RegEnumValueA(key, i, name, len, nullptr, type, data, size);
}
inline LONG EnumValue(HKEY key, DWORD i, char16_t* name, DWORD* len, DWORD* type, BYTE* data, DWORD* size) {
    return RegEnumValueW(key, i, name, len, nullptr, type, data, size);
}
inline LONG EnumKey(HKEY key, DWORD i, char* name, DWORD* len) {
    return RegEnumKeyExA(key, i, name, len, nullptr, nullptr, nullptr, nullptr);
}
inline LONG EnumKey(HKEY key, DWORD i, char16_t* name, DWORD* len) {
    return RegEnumKeyExW(key, i, name, len, nullptr, nullptr, nullptr, nullptr);
}
inline LONG DeleteValue(HKEY key, const char* name) {
    return RegDeleteValueA(key, name);
}
inline LONG DeleteValue(HKEY key, const char16_t* name) {
    return RegDeleteValueW(key, name);
}
inline LONG DeleteTree(HKEY key, const char* sub) {
    return RegDeleteTreeA(key, sub);
}
inline LONG DeleteTree(HKEY key, const char16_t* sub) {
    return RegDeleteTreeW(key, sub);
}

} // namespace common::regcall
