// BSTR allocation: one heap block holding a 4-byte byte length, the text and a zero char16_t.
// The returned pointer is the text, 4 bytes into the block; nullptr stands for the empty string.
#include "core/Automation.h"
#include "core/Text.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kPrefix = sizeof(DWORD);
constexpr std::size_t kTerminator = sizeof(char16_t);
// The byte length must fit the 32-bit prefix, with room for the prefix and the terminator.
constexpr std::size_t kMaxBytes = std::numeric_limits<DWORD>::max() - kPrefix - kTerminator;

BYTE* BlockOf(BSTR s) {
    return static_cast<BYTE*>(static_cast<void*>(s)) - kPrefix;
}

// A block for byteLength bytes of text; the text is zeroed, the terminator written.
BSTR AllocBlock(std::size_t byteLength) {
    if (byteLength > kMaxBytes)
        return nullptr;
    void* block = std::calloc(1, kPrefix + byteLength + kTerminator);
    if (!block)
        return nullptr;
    DWORD prefix = DWORD(byteLength);
    std::memcpy(block, &prefix, kPrefix);
    return static_cast<BSTR>(static_cast<void*>(static_cast<BYTE*>(block) + kPrefix));
}

} // namespace

BSTR SysAllocString(const char16_t* text) {
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, UINT(core::U16Length(text)));
}

BSTR SysAllocStringLen(const char16_t* text, UINT length) {
    BSTR s = AllocBlock(std::size_t(length) * sizeof(char16_t));
    if (s && text && length)
        std::memcpy(s, text, std::size_t(length) * sizeof(char16_t));
    return s;
}

BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength) {
    BSTR s = AllocBlock(byteLength);
    if (s && bytes && byteLength)
        std::memcpy(s, bytes, byteLength);
    return s;
}

void SysFreeString(BSTR s) {
    if (s)
        std::free(BlockOf(s));
}

UINT SysStringByteLen(BSTR s) {
    if (!s)
        return 0;
    DWORD prefix = 0;
    std::memcpy(&prefix, BlockOf(s), kPrefix);
    return prefix;
}

UINT SysStringLen(BSTR s) {
    return SysStringByteLen(s) / UINT(sizeof(char16_t));
}

int SysReAllocString(BSTR* s, const char16_t* text) {
    if (!s)
        return FALSE;
    // Copy first: text may point into *s.
    BSTR copy = SysAllocString(text);
    if (text && !copy)
        return FALSE;
    SysFreeString(*s);
    *s = copy;
    return TRUE;
}

namespace core {

BSTR AllocBstr(std::u16string_view text) {
    if (text.size() > kMaxBytes / sizeof(char16_t))
        return nullptr;
    return SysAllocStringLen(text.data(), UINT(text.size()));
}

BSTR AllocBstrUtf8(std::string_view utf8) {
    return AllocBstr(Utf8ToUtf16(utf8));
}

std::u16string BstrToU16(BSTR s) {
    if (!s)
        return {};
    return std::u16string(s, SysStringLen(s));
}

std::string BstrToUtf8(BSTR s) {
    if (!s)
        return {};
    return Utf16ToUtf8(std::u16string_view(s, SysStringLen(s)));
}

} // namespace core
