// Reading the online video service's feed and watch pages.
#include "devices/OnlineVideoFeed.h"

#include "core/Text.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace onlinevideo {

namespace {

const char* ChildText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    const char* text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

std::string ChildUrl(const TiXmlElement* group, const char* name) {
    const TiXmlElement* e = group ? group->FirstChildElement(name) : nullptr;
    const char* url = e ? e->Attribute("url") : nullptr;
    return url && IsWebAddress(url) ? std::string(url) : std::string();
}

// The text from `from` to the next quote; false when no quote follows.
bool QuotedFrom(const std::string& text, std::size_t from, std::string& value) {
    if (from > text.size())
        return false;
    const std::size_t end = text.find('"', from);
    if (end == std::string::npos)
        return false;
    value = text.substr(from, end - from);
    return true;
}

} // namespace

bool IsWebAddress(const std::string& url) {
    auto starts = [&](const char* scheme, std::size_t n) {
        if (url.size() <= n)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            if (char(url[i] | 0x20) != scheme[i] && url[i] != scheme[i])
                return false;
        return true;
    };
    return starts("http://", 7) || starts("https://", 8);
}

std::string EncodeQueryValue(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string MakeFeedAddress(const std::string& feedBase, const std::string& text, int startIndex, int perPage) {
    return feedBase + "/feeds/api/videos?vq=" + EncodeQueryValue(text) + "&start-index=" +
           std::to_string(startIndex) + "&max-results=" + std::to_string(perPage) + "&format=5";
}

int ReadVideoFeed(const std::string& xml, const std::string& videoBase, VideoResultList& results) {
    // TinyXML's UTF-8 reading trusts the byte sequences: text that is not UTF-8 is taken as
    // Windows-1252 and converted first.
    const std::string text = core::IsValidUtf8(xml) ? xml : core::Cp1252ToUtf8(xml);
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc.RootElement();
    if (!root || doc.Error())
        return -1;
    int read = 0;
    for (const TiXmlElement* e = root->FirstChildElement("entry"); e; e = e->NextSiblingElement()) {
        auto result = std::make_unique<CYouTubeResult>();
        result->m_strTitle = ChildText(e, "title");
        result->m_strDescription = ChildText(e, "content");
        const TiXmlElement* group = e->FirstChildElement("media:group");
        result->m_strThumbnail = ChildUrl(group, "media:thumbnail");
        result->m_strPage = ChildUrl(group, "media:player");
        result->m_strVideoBase = videoBase;
        results.push_back(std::move(result));
        ++read;
    }
    const char* totalText = ChildText(root, "openSearch:totalResults");
    char* end = nullptr;
    errno = 0;
    const long total = std::strtol(totalText, &end, 10);
    if (end == totalText || errno == ERANGE || total < 0 || total > INT_MAX)
        return read;
    return int(total);
}

std::string MakeVideoAddress(const std::string& videoBase, const std::string& watchPage) {
    std::size_t from = watchPage.find("swfArgs");
    if (from == std::string::npos)
        from = 0;
    const std::size_t tokenMark = watchPage.find("\"t\":", from);
    const std::size_t idMark = watchPage.find("\"video_id\": ", from);
    std::string token, id;
    if (tokenMark == std::string::npos || idMark == std::string::npos)
        return {};
    // The token starts after `"t":"`, the id after `"video_id": "`.
    if (watchPage.compare(tokenMark + 4, 1, "\"") != 0 || watchPage.compare(idMark + 12, 1, "\"") != 0)
        return {};
    if (!QuotedFrom(watchPage, tokenMark + 5, token) || !QuotedFrom(watchPage, idMark + 13, id) || id.empty())
        return {};
    return videoBase + "/get_video?video_id=" + EncodeQueryValue(id) + "&t=" + EncodeQueryValue(token) +
           "&fmt=18&asv=3";
}

std::string MakeTaskName(const std::string& title) {
    std::string name;
    for (char c : title) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            continue;
        switch (c) {
        case '?': case '[': case ']': case '\\': case '/': case '=': case '+': case '<': case '>': case ':':
        case ';': case '"': case ',': case '*':
            name += 'X';
            break;
        default:
            name += c;
        }
    }
    if (name.find_first_not_of(' ') == std::string::npos)
        return "video";
    return name;
}

} // namespace onlinevideo
