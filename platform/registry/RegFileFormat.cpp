// Reading and writing the registry-export text format of one hive file.
#include "registry/RegFileFormat.h"

#include "core/Guid.h"
#include "core/Text.h"
#include "registry/Registry.h"
#include "registry/ValueCodec.h"

#include <cstdio>

namespace registry {
namespace {

bool HasControlCharacters(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

void AppendHex(std::string& out, const std::vector<BYTE>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ',';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
}

void AppendValue(std::string& out, const ValueEntry& v) {
    if (v.name.empty())
        out += '@';
    else
        AppendQuoted(out, v.name);
    out += '=';
    if (v.type == REG_SZ && !v.strings.empty() && !HasControlCharacters(v.strings.front())) {
        AppendQuoted(out, v.strings.front());
    } else if (v.type == REG_DWORD && v.bytes.size() == 4) {
        char buf[16];
        DWORD d = DWORD(v.bytes[0]) | (DWORD(v.bytes[1]) << 8) | (DWORD(v.bytes[2]) << 16) |
                  (DWORD(v.bytes[3]) << 24);
        std::snprintf(buf, sizeof buf, "dword:%08x", unsigned(d));
        out += buf;
    } else {
        if (v.type == REG_BINARY) {
            out += "hex:";
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "hex(%x):", unsigned(v.type));
            out += buf;
        }
        AppendHex(out, ValueCodec::Encode(v, true));
    }
    out += '\n';
}

void AppendKey(std::string& out, const KeyNode& key, const std::string& path) {
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& v : key.Values())
        AppendValue(out, v);
    out += '\n';
    for (const auto& sub : key.SubKeys())
        AppendKey(out, *sub, path + "\\" + sub->Name());
}

// Reads a quoted string starting at s[pos] == '"'; advances pos past the closing quote.
bool ReadQuoted(std::string_view s, std::size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= s.size() || (s[pos] != '\\' && s[pos] != '"'))
                return false;
            c = s[pos];
        }
        out += c;
    }
    return false;
}

bool ReadHexBytes(std::string_view s, std::vector<BYTE>& out) {
    out.clear();
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    };
    skipSpace();
    if (i == s.size())
        return true;
    for (;;) {
        skipSpace();
        if (i + 2 > s.size())
            return false;
        int hi = core::detail::HexDigit(s[i]), lo = core::detail::HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(BYTE(hi * 16 + lo));
        i += 2;
        skipSpace();
        if (i == s.size())
            return true;
        if (s[i] != ',')
            return false;
        ++i;
    }
}

bool ParseData(std::string_view data, ValueEntry& v) {
    if (!data.empty() && data.front() == '"') {
        std::size_t pos = 0;
        std::string text;
        if (!ReadQuoted(data, pos, text) || pos != data.size())
            return false;
        // A string value ends at its first NUL, as it does when set through the functions; a
        // NUL typed into the file (or a zero-filled block) would otherwise be written back as
        // a value that reads as empty.
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
            text.resize(nul);
        v.type = REG_SZ;
        v.strings = {core::Utf16ToUtf8(core::Utf8ToUtf16(text))};
        v.bytes.clear();
        return true;
    }
    if (data.starts_with("dword:")) {
        auto digits = data.substr(6);
        if (digits.size() != 8)
            return false;
        DWORD d = 0;
        for (char c : digits) {
            int h = core::detail::HexDigit(c);
            if (h < 0)
                return false;
            d = (d << 4) | DWORD(h);
        }
        v.type = REG_DWORD;
        v.strings.clear();
        v.bytes = {BYTE(d), BYTE(d >> 8), BYTE(d >> 16), BYTE(d >> 24)};
        return true;
    }
    DWORD type = REG_BINARY;
    std::string_view hex;
    if (data.starts_with("hex:")) {
        hex = data.substr(4);
    } else if (data.starts_with("hex(")) {
        auto close = data.find("):");
        if (close == std::string_view::npos || close == 4 || close > 12)
            return false;
        type = 0;
        for (char c : data.substr(4, close - 4)) {
            int h = core::detail::HexDigit(c);
            if (h < 0)
                return false;
            type = (type << 4) | DWORD(h);
        }
        hex = data.substr(close + 2);
    } else {
        return false;
    }
    std::vector<BYTE> bytes;
    if (!ReadHexBytes(hex, bytes))
        return false;
    return ValueCodec::Decode(type, bytes, true, v);
}

std::vector<std::string> SplitPath(std::string_view p) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= p.size()) {
        auto end = p.find('\\', start);
        if (end == std::string_view::npos)
            end = p.size();
        parts.emplace_back(p.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

std::string RegFileFormat::Serialize(const KeyNode& root, std::string_view rootName) {
    std::string out;
    out += kHeader;
    out += "\n\n";
    AppendKey(out, root, std::string(rootName));
    out += kEndMarker;
    out += '\n';
    return out;
}

std::string RegFileFormat::Parse(std::string_view text, std::string_view rootName, KeyNode& root) {
    root.Clear();
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (text.empty() || text.back() != '\n')
        return "the file is cut off (no final line end)";

    KeyNode* current = nullptr;
    bool headerSeen = false;
    bool endSeen = false;
    int lineNo = 0;
    std::size_t pos = 0;
    auto error = [&](const char* what) { return "line " + std::to_string(lineNo) + ": " + what; };
    while (pos < text.size()) {
        auto nl = text.find('\n', pos);
        std::string line(core::TrimBlanks(text.substr(pos, nl - pos)));
        pos = nl + 1;
        ++lineNo;
        // Long hex data may continue on the following lines ("...,\" then indented bytes).
        while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos &&
               pos < text.size()) {
            line.pop_back();
            auto next = text.find('\n', pos);
            line += core::TrimBlanks(text.substr(pos, next - pos));
            pos = next + 1;
            ++lineNo;
        }
        if (line.empty())
            continue;
        if (endSeen)
            return error("text after the end marker");
        if (!headerSeen) {
            if (line != kHeader)
                return error("not a registry file (missing header)");
            headerSeen = true;
            continue;
        }
        if (line == kEndMarker) {
            endSeen = true;
            continue;
        }
        if (line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3 || line[1] == '-')
                return error("malformed key section");
            auto parts = SplitPath(std::string_view(line).substr(1, line.size() - 2));
            if (!core::EqualsIgnoreCaseAscii(parts.front(), rootName))
                return error("key outside this hive");
            current = &root;
            for (std::size_t i = 1; i < parts.size(); ++i) {
                if (parts[i].empty())
                    return error("empty key name");
                current = &current->EnsureSubKey(parts[i]);
            }
            continue;
        }
        if (!current)
            return error("value outside a key section");
        ValueEntry v;
        std::size_t p = 0;
        if (line.front() == '@') {
            p = 1;
        } else if (!ReadQuoted(line, p, v.name)) {
            return error("malformed value name");
        }
        if (p >= line.size() || line[p] != '=')
            return error("missing '=' after the value name");
        if (!ParseData(std::string_view(line).substr(p + 1), v))
            return error("malformed value data");
        current->SetValue(std::move(v));
    }
    if (!headerSeen)
        return "the file is empty";
    if (!endSeen)
        return "the file is cut off (no end marker)";
    return {};
}

} // namespace registry
