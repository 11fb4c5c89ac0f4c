// FillClipInfoRecord: one walk over the program's streams.
#include "ClipRecordFill.h"

namespace oltaric {

void FillClipInfoRecord(ClipInfoRecord& r, const ClipProgramInfo& info, const AuthoringTitle& title,
                        std::uint32_t packets, std::uint32_t startPts, std::uint32_t endPts,
                        std::uint8_t epStreamType) {
    r.TsRecordingRate = std::uint32_t(27000000.0 / 846.0 * 188.0);
    r.SourcePacketCount = packets;
    r.ApplicationType = 1;
    r.EpStreamType = epStreamType;
    r.PresentationStartTime = startPts;
    r.PresentationEndTime = endPts;
    int audio = 0, pg = 0, ig = 0, text = 0, video = 0;
    for (int i = 0; i < info.StreamCount && i < kMaxStreams; ++i) {
        std::uint8_t t = info.StreamType[i];
        if (t == 0)
            break;
        if (IsVideoStreamType(t)) {
            ClipStreamSlot& s = r.StreamSlot[kSlotVideo];
            s.Pid = info.ElementaryPid[i];
            s.CodingType = t;
            s.VideoFormat = info.VideoFormat;
            s.FrameRate = info.FrameRate;
            s.AspectRatio = info.AspectRatio;
            s.CcFlag = 0;
            video = 1;
        } else if (IsAudioStreamType(t)) {
            if (audio >= 32)
                continue;
            ClipStreamSlot& s = r.StreamSlot[kSlotAudio + audio];
            s.Pid = info.ElementaryPid[i];
            s.CodingType = t;
            s.AudioPresentationType = info.StreamPresentationType[i];
            s.SamplingFrequency = info.StreamSamplingCode[i];
            s.AudioLanguage = title.Audio_Language_Code[audio];
            ++audio;
        } else if (t == 0x90 && pg < 32) {
            ClipStreamSlot& s = r.StreamSlot[kSlotPg + pg];
            s.Pid = info.SourcePid[i];
            s.CodingType = t;
            s.PgLanguage = title.PG_Language_Code[pg];
            ++pg;
        } else if (t == 0x91 && ig < 32) {
            ClipStreamSlot& s = r.StreamSlot[kSlotIg + ig];
            s.Pid = info.SourcePid[i];
            s.CodingType = t;
            s.IgLanguage = title.IG_Language_Code[ig];
            ++ig;
        } else if (t == 0x92 && text < 32) {
            ClipStreamSlot& s = r.StreamSlot[kSlotTextSt + text];
            s.Pid = info.SourcePid[i];
            s.CodingType = t;
            s.TextCharacterCode = 1;
            s.TextLanguage = title.TextST_Language_Code[text];
            ++text;
        }
    }
    r.VideoCount = std::uint8_t(video);
    r.AudioCount = std::uint8_t(audio);
    r.PgCount = std::uint8_t(pg);
    r.IgCount = std::uint8_t(ig);
    r.TextStCount = std::uint8_t(text);
    r.StreamTotal = std::uint8_t(video + audio + pg + ig + text);
}

} // namespace oltaric
