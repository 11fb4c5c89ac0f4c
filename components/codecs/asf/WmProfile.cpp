// Windows Media profiles from their XML text.
#include "WmProfile.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace codecs {

namespace {
int IntAttr(const TiXmlElement* e, const char* name) {
    const char* v = e ? e->Attribute(name) : nullptr;
    return v ? std::atoi(v) : 0;
}
const TiXmlElement* Child(const TiXmlElement* e, const char* name) {
    return e ? e->FirstChildElement(name) : nullptr;
}
bool SameGuid(const char* text, const char* guid) {
    if (!text)
        return false;
    for (; *text && *guid; ++text, ++guid)
        if (std::tolower(static_cast<unsigned char>(*text)) !=
            std::tolower(static_cast<unsigned char>(*guid)))
            return false;
    return *text == *guid;
}
} // namespace

std::string WideToUtf8(const char16_t* s) {
    std::string out;
    for (; *s; ++s) {
        char32_t c = *s;
        if (c >= 0xD800 && c < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[1]) - 0xDC00);
            ++s;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

HRESULT ParseWmProfile(const std::string& xml, WmProfileStreams* out) {
    if (!out)
        return E_POINTER;
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    const TiXmlElement* profile = doc.FirstChildElement("profile");
    if (doc.Error() || !profile)
        return NS_E_INVALID_DATA;
    WmProfileStreams s;
    if (const char* n = profile->Attribute("name"))
        for (; *n; ++n)
            s.name += char16_t(static_cast<unsigned char>(*n)); // the names are plain ASCII
    for (const TiXmlElement* sc = profile->FirstChildElement("streamconfig"); sc;
         sc = sc->NextSiblingElement("streamconfig")) {
        const char* major = sc->Attribute("majortype");
        const TiXmlElement* mt = Child(sc, "wmmediatype");
        if (SameGuid(major, "{73647561-0000-0010-8000-00AA00389B71}")) {
            const TiXmlElement* wfx = Child(mt, "waveformatex");
            s.hasAudio = true;
            s.sampleRate = IntAttr(wfx, "nSamplesPerSec");
            s.channels = IntAttr(wfx, "nChannels");
            s.audioBitrate = IntAttr(sc, "bitrate");
        } else if (SameGuid(major, "{73646976-0000-0010-8000-00AA00389B71}")) {
            const TiXmlElement* vih = Child(mt, "videoinfoheader");
            const TiXmlElement* bih = Child(vih, "bitmapinfoheader");
            s.hasVideo = true;
            s.width = IntAttr(bih, "biwidth");
            s.height = IntAttr(bih, "biheight");
            s.avgTimePerFrame = IntAttr(vih, "avgtimeperframe");
            s.vbrQuality = IntAttr(sc, "vbrquality");
        }
    }
    if (!s.hasAudio && !s.hasVideo)
        return NS_E_INVALID_DATA;
    *out = std::move(s);
    return S_OK;
}

STDMETHODIMP CWmProfile::GetVersion(DWORD* v) {
    if (!v)
        return E_POINTER;
    *v = 0x00080000; // the profile format's version 8
    return S_OK;
}

STDMETHODIMP CWmProfile::GetName(char16_t* name, DWORD* length) {
    if (!length)
        return E_POINTER;
    DWORD need = DWORD(streams_.name.size() + 1);
    if (!name) {
        *length = need;
        return S_OK;
    }
    if (*length < need)
        return E_INVALIDARG;
    std::memcpy(name, streams_.name.c_str(), need * sizeof(char16_t));
    *length = need;
    return S_OK;
}

STDMETHODIMP CWmProfile::GetStreamCount(DWORD* count) {
    if (!count)
        return E_POINTER;
    *count = DWORD(streams_.hasAudio) + DWORD(streams_.hasVideo);
    return S_OK;
}

STDMETHODIMP CWmProfileManager::LoadProfileByData(const char16_t* xml, IWMProfile** profile) {
    if (!xml || !profile)
        return E_POINTER;
    *profile = nullptr;
    WmProfileStreams s;
    if (HRESULT hr = ParseWmProfile(WideToUtf8(xml), &s); FAILED(hr))
        return hr;
    ComPtr<CWmProfile> p = core::MakeCom<CWmProfile>(std::move(s));
    if (!p)
        return E_OUTOFMEMORY;
    *profile = p.Detach();
    return S_OK;
}

STDMETHODIMP CWmProfileManager::GetSystemProfileCount(DWORD* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

} // namespace codecs

HRESULT WMCreateProfileManager(IWMProfileManager** manager) {
    if (!manager)
        return E_POINTER;
    ComPtr<codecs::CWmProfileManager> m = core::MakeCom<codecs::CWmProfileManager>();
    if (!m)
        return E_OUTOFMEMORY;
    *manager = m.Detach();
    return S_OK;
}
