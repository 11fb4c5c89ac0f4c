// Encoding of value data for the A and W registry functions and the file format.
#include "registry/ValueCodec.h"

#include "bits/BitReader.h"
#include "bits/BitWriter.h"
#include "core/Text.h"
#include "registry/Registry.h"

namespace registry {
namespace {

std::vector<std::string> SplitStrings(std::vector<std::string> parts, DWORD type) {
    if (type != REG_MULTI_SZ) {
        if (parts.empty())
            parts.emplace_back();
        parts.resize(1);
        return parts;
    }
    // A list ends at its first empty string (the closing terminator).
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].empty()) {
            parts.resize(i);
            break;
        }
    return parts;
}

} // namespace

std::vector<BYTE> ValueCodec::Encode(const ValueEntry& value, bool wide) {
    if (!ValueEntry::IsStringType(value.type))
        return value.bytes;
    bits::BitWriter w;
    auto put = [&](const std::string& s) {
        if (wide) {
            for (char16_t c : core::Utf8ToUtf16(s))
                w.LE16(c);
            w.LE16(0);
        } else {
            w.Text(s);
            w.U8(0);
        }
    };
    if (value.type == REG_MULTI_SZ) {
        for (const auto& s : value.strings)
            put(s);
        put({});
    } else {
        put(value.strings.empty() ? std::string() : value.strings.front());
    }
    return w.Take();
}

bool ValueCodec::Decode(DWORD type, std::span<const BYTE> data, bool wide, ValueEntry& value) {
    value.type = type;
    value.strings.clear();
    value.bytes.clear();
    if (!ValueEntry::IsStringType(type)) {
        value.bytes.assign(data.begin(), data.end());
        return true;
    }
    std::vector<std::string> parts;
    if (wide) {
        if (data.size() % 2 != 0)
            return false;
        bits::BitReader r(data);
        std::u16string cur;
        bool open = false;
        while (!r.AtEnd()) {
            char16_t c = r.LE16();
            if (c == 0) {
                parts.push_back(core::Utf16ToUtf8(cur));
                cur.clear();
                open = false;
            } else {
                cur += c;
                open = true;
            }
        }
        if (open)
            parts.push_back(core::Utf16ToUtf8(cur));
    } else {
        std::string cur;
        bool open = false;
        for (BYTE b : data) {
            if (b == 0) {
                parts.push_back(core::Utf16ToUtf8(core::Utf8ToUtf16(cur)));
                cur.clear();
                open = false;
            } else {
                cur += char(b);
                open = true;
            }
        }
        if (open)
            parts.push_back(core::Utf16ToUtf8(core::Utf8ToUtf16(cur)));
    }
    value.strings = SplitStrings(std::move(parts), type);
    return true;
}

} // namespace registry
