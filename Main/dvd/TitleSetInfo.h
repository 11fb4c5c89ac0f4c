// CTitleSetInfo: one video title set of a disc: its information file, the attributes and labels
// of its audio and subpicture streams, and why it was refused when it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dvd {

struct DvdAudioStream {
    std::uint16_t language = 0;
    unsigned coding = 0;
    unsigned channels = 0;
};

struct DvdSubpictureStream {
    std::uint16_t language = 0;
};

class CTitleSetInfo {
public:
    // `ifoPath` is the full path of the information file, "<disc>/VIDEO_TS/VTS_01_0.IFO".
    explicit CTitleSetInfo(std::string ifoPath);
    virtual ~CTitleSetInfo();

    // The label at the index; "Sin audio" / "Sin subtítulos" when there is none.
    std::string GetAudioLabel(int index) const;
    std::string GetSubtitleLabel(int index) const;
    // The information file path with every "_0.IFO" replaced by "_?.VOB".
    std::string GetVobFilePattern() const;

    std::vector<std::string> audioLabels;
    std::vector<std::string> subtitleLabels;
    std::string ifoPath;

    int number = 0;                // 1 for VTS_01
    std::vector<DvdAudioStream> audio;
    std::vector<DvdSubpictureStream> subpictures;
    bool fromBackup = false; // read from the .BUP copy
    std::string error;       // why the set was refused; empty when it was read
};

} // namespace dvd
