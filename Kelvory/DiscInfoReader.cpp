// CDiscInfoReader: fields of the "discinfo" root and the tracks of its first "tracklist".
#include "DiscInfoReader.h"

#include "TextDecoding.h"
#include "core/Text.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
std::u16string TextOf(const TiXmlElement* e) {
    if (!e)
        return {};
    const char* t = e->GetText();
    return t ? core::Utf8ToUtf16(t) : std::u16string();
}
} // namespace

bool CDiscInfoReader::IsDiscInfoPath(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.size() > 4 && core::EqualsIgnoreCaseAscii(name.substr(name.size() - 4), ".xml");
}

std::optional<kelvory::DiscInfo> CDiscInfoReader::Parse(std::string_view bytes, std::string* error) {
    std::string text = kelvory::DecodeUtf8OrCp1252(bytes);
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error()) {
        if (error)
            *error = doc.ErrorDesc() ? doc.ErrorDesc() : "XML error";
        return std::nullopt;
    }
    kelvory::DiscInfo info;
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "discinfo")
        return info;
    info.hasRoot = true;
    for (const TiXmlElement* f = root->FirstChildElement("field"); f; f = f->NextSiblingElement("field")) {
        const char* name = f->Attribute("name");
        if (name)
            info.fields.emplace_back(core::Utf8ToUtf16(name), TextOf(f));
    }
    if (const TiXmlElement* list = root->FirstChildElement("tracklist")) {
        for (const TiXmlElement* t = list->FirstChildElement("track"); t; t = t->NextSiblingElement("track"))
            info.tracks.push_back({TextOf(t->FirstChildElement("title")),
                                   TextOf(t->FirstChildElement("artist")),
                                   TextOf(t->FirstChildElement("playtime"))});
    }
    return info;
}

std::optional<kelvory::DiscInfo> CDiscInfoReader::ReadFile(const std::string& path, std::string* error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileSize) {
        if (error)
            *error = ec ? "cannot read " + path : path + " is too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    return Parse(bytes, error);
}
