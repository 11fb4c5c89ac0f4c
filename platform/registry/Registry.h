// The registry: hierarchical keys with typed values, under the platform's function names.
// Backed by the registry store (RegistryStore.h): HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are
// text files in the registry-export format; HKEY_CLASSES_ROOT is HKCU\Software\Classes over
// HKLM\Software\Classes. Results are Win32 error codes (ERROR_SUCCESS = 0).
// The W functions take UTF-16 names and data, the A functions UTF-8 (the 8-bit programs).
// Key and value names holding control characters (newlines...) are refused with
// ERROR_INVALID_PARAMETER: the store's text file keeps one entry per line. A damaged hive file is
// reported through registry::UserStore().Damage() / MachineStore().Damage() (StoreLocations.h).
#pragma once

#include "core/HResult.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

// Predefined roots (the platform's values).
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Creates the subkey path (every missing level) or opens it. disposition may be null.
LONG RegCreateKeyExW(HKEY root, const char16_t* subKey, DWORD reserved, char16_t* cls, DWORD options,
                     REGSAM sam, void* security, PHKEY result, DWORD* disposition);
LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD reserved, char* cls, DWORD options, REGSAM sam,
                     void* security, PHKEY result, DWORD* disposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyExW(HKEY root, const char16_t* subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegCloseKey(HKEY key);

// Values: `data` of `size` bytes. Strings are stored with their terminator; REG_SZ data of the
// W functions is UTF-16, of the A functions UTF-8. Writes through a key opened with KEY_READ
// give ERROR_ACCESS_DENIED.
LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Query: with data null, *size receives the needed size; with a buffer too small,
// ERROR_MORE_DATA and *size the needed size. type, data and size may each be null.
LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegDeleteValueW(HKEY key, const char16_t* name);
LONG RegDeleteValueA(HKEY key, const char* name);
// Deletes a key without subkeys (RegDeleteKey) or with its whole subtree (RegDeleteTree/SHDeleteKey).
LONG RegDeleteKeyW(HKEY key, const char16_t* subKey);
LONG RegDeleteKeyA(HKEY key, const char* subKey);
LONG RegDeleteTreeW(HKEY key, const char16_t* subKey);
LONG RegDeleteTreeA(HKEY key, const char* subKey);

// Enumeration in a stable order (the order in which names were first created).
// *nameLength: in, the buffer size in characters including the terminator; out, the length
// written without it. ERROR_NO_MORE_ITEMS past the last; ERROR_MORE_DATA when the name does not fit.
LONG RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* reserved, char16_t* cls,
                   DWORD* clsLength, void* lastWrite);
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, char* cls,
                   DWORD* clsLength, void* lastWrite);
LONG RegEnumValueW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize);
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize);
