// The timeline script: the whole text is parsed into a plan first, then the plan is built.
#include "TimelineScript.h"

#include "GainEffect.h"
#include "com/Com.h"
#include "core/Text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace ravelin::script {
namespace {

struct ClipPlan {
    int line = 0;
    LONGLONG start = 0;
    std::optional<LONGLONG> length, in, out;
    std::optional<LONGLONG> transition;
    std::string path;
};

struct TrackPlan {
    int line = 0;
    bool video = true;
    std::optional<long> height;
    std::optional<float> gain;
    std::optional<std::string> title;
    std::vector<BYTE> effects; // entries after the size field
    std::vector<ClipPlan> clips;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the next word; `rest` keeps the remainder with its leading blanks removed.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    std::size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return word;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

template <typename T> bool ParseNumber(std::string_view s, T* out) {
    if (s.empty())
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float* out) {
    return ParseNumber(s, out) && std::isfinite(*out);
}

bool ParseHex(std::string_view s, std::vector<BYTE>* out) {
    if (s.size() % 2)
        return false;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
        if (ec != std::errc() || p != s.data() + i + 2)
            return false;
        out->push_back(BYTE(v));
    }
    return true;
}

void AppendEffect(std::vector<BYTE>& block, const GUID& clsid, const std::vector<BYTE>& settings) {
    const auto* g = reinterpret_cast<const BYTE*>(&clsid);
    block.insert(block.end(), g, g + sizeof(GUID));
    block.insert(block.end(), 4, BYTE(0)); // index 0
    block.insert(block.end(), settings.begin(), settings.end());
}

std::string Bad(int line, const std::string& what, ScriptError* error) {
    if (error) {
        error->line = line;
        error->message = what;
    }
    return what;
}

HRESULT ParseTrack(int line, std::string_view rest, TrackPlan* track, ScriptError* error) {
    track->line = line;
    std::string_view type = NextWord(rest);
    if (type == "video")
        track->video = true;
    else if (type == "audio")
        track->video = false;
    else
        return Bad(line, "tipo de pista desconocido (se espera video o audio)", error), E_INVALIDARG;
    while (!rest.empty()) {
        if (StartsWith(rest, "title=")) {
            track->title = std::string(rest.substr(6));
            break;
        }
        std::string_view word = NextWord(rest);
        if (StartsWith(word, "height=")) {
            long h = 0;
            if (!ParseNumber(word.substr(7), &h) || h <= 0)
                return Bad(line, "altura no válida: " + std::string(word), error), E_INVALIDARG;
            track->height = h;
        } else if (StartsWith(word, "gain=")) {
            float g = 0;
            if (!ParseFloat(word.substr(5), &g))
                return Bad(line, "ganancia no válida: " + std::string(word), error), E_INVALIDARG;
            track->gain = g;
        } else {
            return Bad(line, "opción de pista desconocida: " + std::string(word), error), E_INVALIDARG;
        }
    }
    return S_OK;
}

HRESULT ParseClip(int line, std::string_view rest, ClipPlan* clip, ScriptError* error) {
    clip->line = line;
    bool haveStart = false;
    while (!rest.empty()) {
        std::string_view save = rest;
        std::string_view word = NextWord(rest);
        std::optional<LONGLONG>* slot = nullptr;
        std::string_view value;
        if (StartsWith(word, "start=")) {
            LONGLONG t = 0;
            if (!ParseSeconds(word.substr(6), &t))
                return Bad(line, "tiempo no válido: " + std::string(word), error), E_INVALIDARG;
            clip->start = t;
            haveStart = true;
            continue;
        }
        if (StartsWith(word, "length="))
            slot = &clip->length, value = word.substr(7);
        else if (StartsWith(word, "in="))
            slot = &clip->in, value = word.substr(3);
        else if (StartsWith(word, "out="))
            slot = &clip->out, value = word.substr(4);
        if (slot) {
            LONGLONG t = 0;
            if (!ParseSeconds(value, &t))
                return Bad(line, "tiempo no válido: " + std::string(word), error), E_INVALIDARG;
            *slot = t;
            continue;
        }
        if (StartsWith(word, "transition=")) {
            int n = 0;
            if (!ParseNumber(word.substr(11), &n))
                return Bad(line, "transición no válida: " + std::string(word), error), E_INVALIDARG;
            clip->transition = n;
            continue;
        }
        clip->path = std::string(Trim(save));
        break;
    }
    if (!haveStart)
        return Bad(line, "falta start= en el clip", error), E_INVALIDARG;
    if (clip->path.empty())
        return Bad(line, "falta el archivo del clip", error), E_INVALIDARG;
    if (clip->in && clip->out && *clip->out <= *clip->in)
        return Bad(line, "out= debe ser mayor que in=", error), E_INVALIDARG;
    return S_OK;
}

HRESULT ParseEffect(int line, std::string_view rest, TrackPlan* track, ScriptError* error) {
    std::string_view word = NextWord(rest);
    if (StartsWith(word, "gain=")) {
        float g = 0;
        if (!ParseFloat(word.substr(5), &g) || !rest.empty())
            return Bad(line, "efecto de ganancia no válido", error), E_INVALIDARG;
        std::vector<BYTE> settings(4);
        std::memcpy(settings.data(), &g, 4);
        AppendEffect(track->effects, CLSID_GainEffect, settings);
        return S_OK;
    }
    auto clsid = core::GuidFromString(word);
    if (!clsid || word.front() != '{')
        return Bad(line, "efecto no válido: " + std::string(word), error), E_INVALIDARG;
    std::vector<BYTE> settings;
    std::string_view hex = NextWord(rest);
    if (!rest.empty() || !ParseHex(hex, &settings))
        return Bad(line, "ajustes del efecto no válidos (se esperan cifras hexadecimales)", error),
               E_INVALIDARG;
    AppendEffect(track->effects, *clsid, settings);
    return S_OK;
}

HRESULT Parse(std::string_view text, std::vector<TrackPlan>* tracks, ScriptError* error) {
    int line = 0;
    while (!text.empty() || line == 0) {
        ++line;
        std::size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!core::IsValidUtf8(raw))
            return Bad(line, "el texto no es UTF-8", error), E_INVALIDARG;
        std::string_view rest = Trim(raw);
        if (rest.empty() || rest.front() == '#') {
            if (text.empty())
                break;
            continue;
        }
        std::string_view directive = NextWord(rest);
        HRESULT hr = S_OK;
        if (directive == "track") {
            tracks->emplace_back();
            hr = ParseTrack(line, rest, &tracks->back(), error);
        } else if (directive == "clip" || directive == "effect") {
            if (tracks->empty())
                return Bad(line, "\"" + std::string(directive) + "\" antes de la primera pista", error),
                       E_INVALIDARG;
            if (directive == "clip") {
                tracks->back().clips.emplace_back();
                hr = ParseClip(line, rest, &tracks->back().clips.back(), error);
            } else {
                hr = ParseEffect(line, rest, &tracks->back(), error);
            }
        } else {
            return Bad(line, "instrucción desconocida: " + std::string(directive), error), E_INVALIDARG;
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT Fail(int line, const std::string& call, HRESULT hr, ScriptError* error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", unsigned(hr));
    Bad(line, call + " falló (" + code + ")", error);
    return hr;
}

HRESULT BuildClip(ITimelineTrack* track, bool video, const ClipPlan& plan, const AudioClipFactory& audioClips,
                  ScriptError* error) {
    ComPtr<ITimelineSource> source;
    core::Bstr path = core::Bstr::FromUtf8(plan.path);
    HRESULT hr = S_OK;
    if (video) {
        ComPtr<IDESVideoSource> vs;
        if (FAILED(hr = com::CreateInstance(CLSID_DESVideoSource, vs)))
            return Fail(plan.line, "CoCreateInstance(DESVideoSource)", hr, error);
        vs->OpenFile(path);
        if (plan.length)
            vs->SetStreamLength(double(*plan.length) / 1e7);
        vs->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
    } else {
        ComPtr<IAudioSource> as;
        if (FAILED(hr = com::CreateInstance(CLSID_AudioSource, as)))
            return Fail(plan.line, "CoCreateInstance(AudioSource)", hr, error);
        ComPtr<IUnknown> clip;
        if (!audioClips)
            return Fail(plan.line, "audio clip object", E_NOTIMPL, error);
        if (FAILED(hr = audioClips(plan.path, clip.GetAddressOf())))
            return Fail(plan.line, "decoding " + plan.path, hr, error);
        if (FAILED(hr = as->Create(clip.Get())))
            return Fail(plan.line, "IAudioSource::Create", hr, error);
        as->SetSourceFilename(path);
        as->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
    }
    if (!source)
        return Fail(plan.line, "QueryInterface(ITimelineSource)", E_NOINTERFACE, error);
    if (plan.transition) {
        std::int32_t n = std::int32_t(*plan.transition);
        source->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&n), 4);
    }
    ULONGLONG handle = 0;
    if (FAILED(hr = track->AddClip(plan.start, source.Get(), &handle)))
        return Fail(plan.line, "ITimelineTrack::AddClip", hr, error);
    if (plan.in || plan.out) {
        LONGLONG in = plan.in.value_or(0);
        LONGLONG out = 0;
        if (plan.out)
            out = *plan.out;
        else if (FAILED(hr = source->GetDuration(&out)))
            return Fail(plan.line, "ITimelineSource::GetDuration", hr, error);
        if (out <= in)
            return Fail(plan.line, "out= debe ser mayor que in=", E_INVALIDARG, error);
        if (FAILED(hr = track->SetClipCrop(handle, in, out)) ||
            FAILED(hr = track->SetClipBounds(handle, plan.start, plan.start + out - in)))
            return Fail(plan.line, "ITimelineTrack::SetClipCrop/SetClipBounds", hr, error);
    }
    return S_OK;
}

} // namespace

bool ParseSeconds(std::string_view text, LONGLONG* units) {
    if (text.empty() || !units)
        return false;
    std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() && frac.empty())
        return false;
    LONGLONG w = 0;
    if (!whole.empty() && (!ParseNumber(whole, &w) || w < 0 || whole.front() == '+' || whole.front() == '-'))
        return false;
    if (w > 900'000'000'000LL) // far beyond any media length; keeps the product in range
        return false;
    LONGLONG f = 0;
    int digits = 0;
    bool roundUp = false;
    for (char c : frac) {
        if (c < '0' || c > '9')
            return false;
        if (digits < 7) {
            f = f * 10 + (c - '0');
            ++digits;
        } else if (digits == 7) {
            roundUp = c >= '5';
            ++digits;
        }
    }
    for (int d = std::min(digits, 7); d < 7; ++d)
        f *= 10;
    *units = w * 10'000'000 + f + (roundUp ? 1 : 0);
    return true;
}

HRESULT BuildTimeline(std::string_view text, const AudioClipFactory& audioClips, ITimeline** timeline,
                      ScriptError* error) {
    if (!timeline)
        return E_POINTER;
    *timeline = nullptr;
    std::vector<TrackPlan> plan;
    if (HRESULT hr = Parse(text, &plan, error); FAILED(hr))
        return hr;
    ComPtr<ITimeline> result;
    HRESULT hr = com::CreateInstance(CLSID_Timeline, result);
    if (FAILED(hr))
        return Fail(0, "CoCreateInstance(Timeline)", hr, error);
    for (const TrackPlan& t : plan) {
        ComPtr<ITimelineTrack> track;
        if (FAILED(hr = com::CreateInstance(CLSID_TimelineTrack, track))) {
            result->Clear();
            return Fail(t.line, "CoCreateInstance(TimelineTrack)", hr, error);
        }
        track->SetTrackType(t.video ? TRACKTYPE_VIDEO : TRACKTYPE_AUDIO);
        if (t.height)
            track->SetHeight(*t.height);
        if (t.title) {
            core::Bstr title = core::Bstr::FromUtf8(*t.title);
            track->put_Title(title);
        }
        if (t.gain) {
            float g = *t.gain;
            track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&g), 4);
        }
        if (!t.effects.empty()) {
            std::vector<BYTE> block(4);
            DWORD size = DWORD(4 + t.effects.size());
            std::memcpy(block.data(), &size, 4);
            block.insert(block.end(), t.effects.begin(), t.effects.end());
            track->SetData(DATAKEY_TRACK_EFFECTS, block.data(), long(block.size()));
        }
        result->AddTrack(-1, track.Get());
        for (const ClipPlan& c : t.clips)
            if (FAILED(hr = BuildClip(track.Get(), t.video, c, audioClips, error))) {
                result->Clear();
                return hr;
            }
    }
    *timeline = result.Detach();
    return S_OK;
}

HRESULT BuildTimelineFromFile(const std::string& path, const AudioClipFactory& audioClips,
                              ITimeline** timeline, ScriptError* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Bad(0, path + ": no se puede leer el archivo", error);
        return STG_E_FILENOTFOUND;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Bad(0, path + ": error de lectura", error);
        return STG_E_READFAULT;
    }
    return BuildTimeline(text.str(), audioClips, timeline, error);
}

} // namespace ravelin::script
