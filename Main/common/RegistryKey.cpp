// The registry key wrapper behind both forms of CRegistry.
#include "common/RegistryKey.h"

#include <cstring>
#include <new>
#include <vector>

namespace common {
namespace {

// Text of string data: the characters up to the first terminator within `bytes`.
template <typename Char> std::basic_string<Char> TextOf(const BYTE* data, DWORD bytes) {
    std::basic_string<Char> text(bytes / sizeof(Char), Char(0));
    if (!text.empty())
        std::memcpy(text.data(), data, text.size() * sizeof(Char));
    if (auto nul = text.find(Char(0)); nul != std::basic_string<Char>::npos)
        text.resize(nul);
    return text;
}

} // namespace

template <typename Form> LONG RegistryKey<Form>::OpenUnder(HKEY root, const Char* subKey, bool readOnly) {
    Close();
    HKEY key = nullptr;
    LONG r = regcall::CreateKey(root, subKey, readOnly ? KEY_READ : KEY_ALL_ACCESS, &key);
    if (r == ERROR_SUCCESS)
        key_ = key;
    return r;
}

template <typename Form> void RegistryKey<Form>::Close() {
    if (key_) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
}

template <typename Form>
typename RegistryKey<Form>::String RegistryKey<Form>::ReadString(const Char* name, const String& def) const {
    std::vector<BYTE> buffer(Form::kReadStringBytes);
    DWORD size = DWORD(buffer.size());
    DWORD type = REG_NONE;
    if (regcall::Query(key_, name, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return def;
    if (Form::kReadStringOnlyText && type != REG_SZ)
        return def;
    return TextOf<Char>(buffer.data(), size);
}

template <typename Form> LONG RegistryKey<Form>::WriteString(const Char* name, const String& text) {
    return regcall::Set(key_, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        DWORD((text.size() + 1) * sizeof(Char)));
}

template <typename Form> int RegistryKey<Form>::ReadDWord(const Char* name, int def) const {
    BYTE bytes[4] = {};
    DWORD size = sizeof bytes;
    if (regcall::Query(key_, name, nullptr, bytes, &size) != ERROR_SUCCESS)
        return def;
    return int(DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24));
}

template <typename Form> LONG RegistryKey<Form>::WriteDWord(const Char* name, DWORD value) {
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    return regcall::Set(key_, name, REG_DWORD, bytes, 4);
}

template <typename Form> void RegistryKey<Form>::EnumValueNames(StringList& names) const {
    for (DWORD i = 0;; ++i) {
        Char name[kNameChars];
        DWORD length = kNameChars;
        if (regcall::EnumValue(key_, i, name, &length, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return;
        names.emplace_back(name, length);
    }
}

template <typename Form> void RegistryKey<Form>::EnumAllValueNames(StringList& names) const {
    std::vector<Char> name(kLongNameChars);
    for (DWORD i = 0;; ++i) {
        DWORD length = kLongNameChars;
        if (regcall::EnumValue(key_, i, name.data(), &length, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return;
        names.emplace_back(name.data(), length);
    }
}

template <typename Form> void RegistryKey<Form>::EnumStringValues(StringList& names, StringList& data) const {
    for (DWORD i = 0;; ++i) {
        Char name[kNameChars];
        DWORD length = kNameChars;
        BYTE bytes[kEnumDataBytes];
        DWORD size = kEnumDataBytes;
        DWORD type = REG_NONE;
        if (regcall::EnumValue(key_, i, name, &length, &type, bytes, &size) != ERROR_SUCCESS)
            return;
        if (type != REG_SZ)
            continue;
        names.emplace_back(name, length);
        data.push_back(TextOf<Char>(bytes, size));
    }
}

template <typename Form> void RegistryKey<Form>::EnumSubKeys(StringList& names) const {
    for (DWORD i = 0;; ++i) {
        Char name[kNameChars];
        DWORD length = kNameChars;
        if (regcall::EnumKey(key_, i, name, &length) != ERROR_SUCCESS)
            return;
        names.emplace_back(name, length);
    }
}

template <typename Form> DWORD RegistryKey<Form>::GetValueType(const Char* name) const {
    DWORD type = REG_NONE;
    if (regcall::Query(key_, name, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return REG_NONE;
    return type;
}

template <typename Form> LONG RegistryKey<Form>::ReadBinaryToStream(const Char* name, IStream* stream) const {
    DWORD size = 0;
    LONG r = regcall::Query(key_, name, nullptr, nullptr, &size);
    if (r != ERROR_SUCCESS)
        return r;
    std::vector<BYTE> data;
    try {
        data.resize(size);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    r = regcall::Query(key_, name, nullptr, data.data(), &size);
    if (r != ERROR_SUCCESS)
        return r;
    if (!stream)
        return ERROR_INVALID_PARAMETER;
    ULONG written = 0;
    if (size && (FAILED(stream->Write(data.data(), size, &written)) || written != size))
        return ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
}

template <typename Form> LONG RegistryKey<Form>::WriteBinaryFromStream(const Char* name, IStream* stream) {
    if (!stream)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> data;
    std::size_t used = 0;
    for (;;) {
        try {
            data.resize(used + kStreamStep);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        ULONG got = 0;
        HRESULT hr = stream->Read(data.data() + used, kStreamStep, &got);
        if (FAILED(hr))
            return ERROR_READ_FAULT; // a part of the stream is not a value worth storing
        used += got;
        if (got == 0 || hr == S_FALSE)
            break;
    }
    return regcall::Set(key_, name, REG_BINARY, data.data(), DWORD(used));
}

template <typename Form>
LONG RegistryKey<Form>::ReadBinary(const Char* name, void* buffer, DWORD size) const {
    return regcall::Query(key_, name, nullptr, static_cast<BYTE*>(buffer), &size);
}

template <typename Form>
LONG RegistryKey<Form>::WriteBinary(const Char* name, const void* buffer, DWORD size) {
    return regcall::Set(key_, name, REG_BINARY, static_cast<const BYTE*>(buffer), size);
}

template <typename Form> bool RegistryKey<Form>::ValueExists(const Char* name) const {
    return regcall::Query(key_, name, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

template <typename Form> LONG RegistryKey<Form>::DeleteValue(const Char* name) {
    return regcall::DeleteValue(key_, name);
}

template <typename Form> bool RegistryKey<Form>::DeleteKey(const Char* subKey) {
    // An empty name would empty this key itself; only named subkeys are deleted.
    if (!subKey || !*subKey)
        return false;
    return regcall::DeleteTree(key_, subKey) == ERROR_SUCCESS;
}

template class RegistryKey<Utf16Form>;
template class RegistryKey<Utf8Form>;

} // namespace common
