// filter_registration_fuzz: filter registration records as the registry store may hold them after
// a damaged or hand-edited file: each value of one filter entry and of up to four of its pins
// ("CLSID", "FriendlyName", "Merit", "Name", "Direction", "Rendered", "Types") given an arbitrary
// type and arbitrary bytes (odd lengths and unterminated multi-strings included), then read back
// by ReadRegisteredFilters. The store lives in a private folder under /dev/shm, removed at exit.
#include "mediagraph/FilterRegistration.h"
#include "registry/Registry.h"

#include "core/Guid.h"

#include "PrivateRegistryStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const GUID kCategory = {0x6d1a7c35, 0x0b7e, 0x4e8f, {0x9a, 0x51, 0x3c, 0x2f, 0x7e, 0x10, 0x42, 0x99}};
const char16_t* const kFilterKey = u"{2F6B9D14-7A3C-4E0B-8C55-1D9E0F3A6B21}";

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t Byte() {
        if (!size)
            return 0;
        --size;
        return *data++;
    }
    // One value: a type byte, a length byte and that many bytes (fewer at the end of the input).
    void SetValue(HKEY key, const char16_t* name) {
        const DWORD types[] = {REG_SZ, REG_MULTI_SZ, REG_DWORD, REG_BINARY, REG_EXPAND_SZ, REG_QWORD};
        const std::size_t pick = Byte();
        if (pick >= 6 * 40) // most often left out
            return;
        std::size_t length = Byte();
        if (length > size)
            length = size;
        RegSetValueExW(key, name, 0, types[pick % 6], data, DWORD(length));
        data += length;
        size -= length;
    }
};


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PrivateRegistryStore store("filter-registration-fuzz");
    Input in{data, size};
    const std::u16string instance = u"CLSID\\" + core::GuidToU16String(kCategory) + u"\\Instance";
    RegDeleteTreeW(HKEY_CLASSES_ROOT, instance.c_str());
    HKEY filter = nullptr;
    const std::u16string filterPath = instance + u"\\" + kFilterKey;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, filterPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &filter,
                        nullptr) != ERROR_SUCCESS)
        return 0;
    for (const char16_t* name : {u"CLSID", u"FriendlyName", u"Merit"})
        in.SetValue(filter, name);
    const std::size_t pinCount = in.Byte() % 5;
    for (std::size_t i = 0; i < pinCount; ++i) {
        HKEY pin = nullptr;
        const std::u16string pinPath = u"Pins\\" + std::u16string(1, char16_t(u'0' + i));
        if (RegCreateKeyExW(filter, pinPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &pin, nullptr) !=
            ERROR_SUCCESS)
            continue;
        for (const char16_t* name : {u"Name", u"Direction", u"Rendered", u"Types"})
            in.SetValue(pin, name);
        RegCloseKey(pin);
    }
    RegCloseKey(filter);
    for (const mg::RegisteredFilter& f : mg::ReadRegisteredFilters(kCategory))
        if (f.category != kCategory || f.pins.size() > pinCount)
            __builtin_trap();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, instance.c_str());
    return 0;
}
