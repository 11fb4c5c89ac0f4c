// FormatSettings: what the format settings dialog shows and changes for one format handler,
// without the dialog: the lists (profiles, encoders, sizes, frame rates, sample rates, audio bit
// rates), their texts, which entry is selected and which lists are enabled, and the video bit
// rate range. Choosing a profile or an encoder applies it to the handler at once and fills the
// lists again, so the audio bit rates always follow the chosen audio encoder. Accept writes the
// selected entries into the handler's current settings; Cancel puts back the settings the
// handler had when the dialog opened (profile included).
#pragma once

#include "handlers/TargetHandler.h"

#include <string>
#include <vector>

struct FormatList {
    std::vector<std::string> texts;
    std::vector<LONG> values; // sizes: width and height in `sizes`
    int selected = -1;
    bool enabled = false;
};

class CFormatSettings {
public:
    explicit CFormatSettings(CTargetHandler& handler);

    FormatList profiles, videoCodecs, audioCodecs, sizes, frameRates, sampleRates, audioBitrates;
    std::vector<Resolution> sizeValues;
    int bitrateMin = 0, bitrateMax = 0, bitrate = 0;
    bool bitrateEnabled = false;

    void SelectProfile(int index);
    void SelectVideoCodec(int index);
    void SelectAudioCodec(int index);
    void SelectSize(int index) { Select(sizes, index); }
    void SelectFrameRate(int index) { Select(frameRates, index); }
    void SelectSampleRate(int index) { Select(sampleRates, index); }
    void SelectAudioBitrate(int index) { Select(audioBitrates, index); }
    void SetBitrate(int kbits);

    void Accept();
    void Cancel();

    // Entry texts: "%d x %d", the frame rate's absolute value / 100 with two decimals, "%d", and
    // "Origen" for 0 (and 0 x 0).
    static std::string SizeText(const Resolution& r);
    static std::string FrameRateText(LONG rate);
    static std::string NumberText(LONG value);

private:
    static void Select(FormatList& list, int index);
    void FillCodecs();
    void FillOptions();

    CTargetHandler& m_handler;
    int m_savedProfile;
    VideoSettings m_savedVideo;
    AudioSettings m_savedAudio;
};
