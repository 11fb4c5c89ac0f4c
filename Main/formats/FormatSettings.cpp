// The format settings dialog's model.
#include "formats/FormatSettings.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kSource = "Origen";

template <typename T> int IndexOf(const std::vector<T>& values, const T& v) {
    const auto it = std::find(values.begin(), values.end(), v);
    return it == values.end() ? -1 : int(it - values.begin());
}

} // namespace

CFormatSettings::CFormatSettings(CTargetHandler& handler)
    : m_handler(handler), m_savedProfile(handler.GetCurrentProfile()), m_savedVideo(handler.m_video),
      m_savedAudio(handler.m_audio) {
    std::vector<std::string> names;
    m_handler.GetProfileNames(names);
    profiles.texts = names;
    profiles.selected = m_handler.GetCurrentProfile() < int(names.size()) ? m_handler.GetCurrentProfile() : -1;
    profiles.enabled = true;
    FillCodecs();
    FillOptions();
}

std::string CFormatSettings::NumberText(LONG value) { return value == 0 ? kSource : std::to_string(value); }

std::string CFormatSettings::SizeText(const Resolution& r) {
    if (r.width == 0 && r.height == 0)
        return kSource;
    return std::to_string(r.width) + " x " + std::to_string(r.height);
}

std::string CFormatSettings::FrameRateText(LONG rate) {
    if (rate == 0)
        return kSource;
    const long hundredths = std::labs(rate);
    const long cents = hundredths % 100;
    return std::to_string(hundredths / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

void CFormatSettings::Select(FormatList& list, int index) {
    list.selected = index >= 0 && index < int(list.texts.size()) ? index : -1;
}

void CFormatSettings::FillCodecs() {
    videoCodecs = FormatList{};
    audioCodecs = FormatList{};
    for (int i = 0; i < m_handler.GetVideoCodecCount(); ++i) {
        std::string name;
        GUID id{};
        m_handler.GetVideoCodec(i, name, id);
        videoCodecs.texts.push_back(name);
        if (id == m_handler.m_video.encoder)
            videoCodecs.selected = i;
    }
    videoCodecs.enabled = videoCodecs.texts.size() >= 2;
    for (int i = 0; i < m_handler.GetAudioCodecCount(); ++i) {
        std::string name;
        GUID id{};
        m_handler.GetAudioCodec(i, name, id);
        audioCodecs.texts.push_back(name);
        if (id == m_handler.m_audio.encoder)
            audioCodecs.selected = i;
    }
    audioCodecs.enabled = audioCodecs.texts.size() >= 2;
}

void CFormatSettings::FillOptions() {
    const bool video = m_handler.GetVideoCodecCount() > 0;
    sizeValues.clear();
    m_handler.GetResolutions(sizeValues);
    sizes = FormatList{};
    for (const Resolution& r : sizeValues)
        sizes.texts.push_back(SizeText(r));
    sizes.enabled = sizeValues.size() >= 2 && video;
    sizes.selected = IndexOf(sizeValues, Resolution{m_handler.m_video.width, m_handler.m_video.height});

    int lo = 0, hi = 0;
    m_handler.GetVideoBitrateRange(lo, hi);
    bitrateMin = lo;
    bitrateMax = hi;
    bitrateEnabled = hi >= 1 && video;
    bitrate = int(m_handler.m_video.bitrate);

    auto fill = [](FormatList& list, const std::vector<int>& values, LONG current, std::size_t minimum, bool rate) {
        list = FormatList{};
        for (int v : values) {
            list.values.push_back(v);
            list.texts.push_back(rate ? FrameRateText(v) : NumberText(v));
        }
        list.enabled = values.size() >= minimum;
        list.selected = IndexOf(list.values, current);
    };
    std::vector<int> values;
    m_handler.GetFrameRates(values);
    fill(frameRates, values, m_handler.m_video.frameRate, 2, true);
    frameRates.enabled = frameRates.enabled && video;
    values.clear();
    m_handler.GetSampleRates(values);
    fill(sampleRates, values, m_handler.m_audio.sampleRate, 2, false);
    values.clear();
    m_handler.GetAudioBitrates(values);
    fill(audioBitrates, values, m_handler.m_audio.bitrate, 2, false);
}

void CFormatSettings::SelectProfile(int index) {
    if (index < 0 || index >= int(profiles.texts.size()))
        return;
    profiles.selected = index;
    m_handler.SelectProfile(index);
    FillCodecs();
    FillOptions();
}

void CFormatSettings::SelectVideoCodec(int index) {
    if (index < 0 || index >= int(videoCodecs.texts.size()))
        return;
    std::string name;
    m_handler.GetVideoCodec(index, name, m_handler.m_video.encoder);
    videoCodecs.selected = index;
    FillOptions();
}

void CFormatSettings::SelectAudioCodec(int index) {
    if (index < 0 || index >= int(audioCodecs.texts.size()))
        return;
    std::string name;
    m_handler.GetAudioCodec(index, name, m_handler.m_audio.encoder);
    audioCodecs.selected = index;
    FillOptions(); // the bit rates follow the encoder
}

void CFormatSettings::SetBitrate(int kbits) { bitrate = std::clamp(kbits, bitrateMin, std::max(bitrateMin, bitrateMax)); }

void CFormatSettings::Accept() {
    if (sizes.selected >= 0 && sizes.selected < int(sizeValues.size())) {
        const Resolution& r = sizeValues[std::size_t(sizes.selected)];
        m_handler.m_video.width = r.width;
        m_handler.m_video.height = r.height;
        m_handler.m_video.resizeMode = r.width != 0 ? 1 : 0;
    }
    if (audioBitrates.selected >= 0)
        m_handler.m_audio.bitrate = audioBitrates.values[std::size_t(audioBitrates.selected)];
    if (sampleRates.selected >= 0)
        m_handler.m_audio.sampleRate = sampleRates.values[std::size_t(sampleRates.selected)];
    if (frameRates.selected >= 0)
        m_handler.m_video.frameRate = frameRates.values[std::size_t(frameRates.selected)];
    std::string name;
    if (videoCodecs.selected >= 0)
        m_handler.GetVideoCodec(videoCodecs.selected, name, m_handler.m_video.encoder);
    if (audioCodecs.selected >= 0)
        m_handler.GetAudioCodec(audioCodecs.selected, name, m_handler.m_audio.encoder);
    if (bitrateEnabled)
        m_handler.m_video.bitrate = bitrate;
}

void CFormatSettings::Cancel() {
    if (m_savedProfile >= 0 && m_savedProfile < m_handler.GetProfileCount())
        m_handler.SelectProfile(m_savedProfile);
    m_handler.m_video = m_savedVideo;
    m_handler.m_audio = m_savedAudio;
}
