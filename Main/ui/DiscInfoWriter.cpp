// New.xml writer. The file is UTF-8 with its encoding declared, so titles with accents read back
// as written.
#include "DiscInfoWriter.h"

#include "core/AtomicFile.h"
#include "system/KnownFolders.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is invalid.
std::size_t DecodeUtf8(const std::string& s, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t len = 0;
    char32_t min = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool XmlChar(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

void Element(std::string& out, int indent, const std::string& tag, const std::string& attrs,
             const std::string& text) {
    out.append(static_cast<std::size_t>(indent), ' ');
    out += "<" + tag + attrs;
    if (text.empty())
        out += " />\r\n";
    else
        out += ">" + EscapeXmlText(text) + "</" + tag + ">\r\n";
}

} // namespace

std::string EscapeXmlText(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        i += len;
        if (!XmlChar(cp))
            continue;
        switch (cp) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case 0x9: out += "&#x09;"; break;
        case 0xA: out += "&#x0A;"; break;
        case 0xD: out += "&#x0D;"; break;
        default: out.append(s, start, len);
        }
    }
    return out;
}

std::string BuildDiscInfoXml(const std::string& volumeName, const std::string& artist,
                             const std::vector<CDeviceTitle>& titles) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<discinfo>\r\n";
    Element(out, 4, "field", " name=\"disctitle\"", volumeName);
    Element(out, 4, "field", " name=\"discartist\"", artist);
    if (titles.empty()) {
        out += "    <tracklist />\r\n";
    } else {
        out += "    <tracklist>\r\n";
        for (const CDeviceTitle& t : titles) {
            out += "        <track>\r\n";
            Element(out, 12, "title", "", t.title);
            Element(out, 12, "artist", "", t.artist);
            Element(out, 12, "playtime", "", t.playTime);
            out += "        </track>\r\n";
        }
        out += "    </tracklist>\r\n";
    }
    out += "</discinfo>\r\n";
    return out;
}

std::string DiscInfoPath() {
    std::string appData;
    if (FAILED(sys::GetKnownFolder(CSIDL_APPDATA, appData)) || appData.empty())
        return {};
    return appData + "/Castrona/New.xml";
}

bool WriteDiscInfoFile(const std::string& path, const std::string& xml) {
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Replaced whole: the cover designer never reads a half-written file.
    return core::WriteFileAtomically(path, xml);
}
