// The shared audio step: probe, stream entry, packetizer.
#include "TitleAudio.h"

#include "AudioPacketizer.h"
#include "AudioProbe.h"
#include "SourcePacket.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace oltaric {
namespace {
constexpr std::size_t kProbeBytes = 163936;
}

TitleAudio PrepareTitleAudio(const CWorker& worker, const AuthoringJob& job, int titleIndex, ClipProgramInfo& info,
                             bool required) {
    TitleAudio out;
    const AuthoringTitle& title = job.Title[titleIndex];
    std::vector<std::uint8_t> head(kProbeBytes);
    std::size_t got = 0;
    if (std::FILE* f = title.Audio_File[0][0] ? std::fopen(title.Audio_File[0], "rb") : nullptr) {
        got = std::fread(head.data(), 1, head.size(), f);
        std::fclose(f);
    } else {
        worker.PostStatus(1309);
        if (required) {
            worker.PostStatus(4931);
            out.result = 99;
        }
        return out;
    }
    head.resize(got);
    int coding = ProbeAudioFormat(head, info);
    if (coding < 0) {
        // an audio file none of the methods can read: a failure, not a clip with an empty stream
        worker.PostStatus(1940);
        out.result = 99;
        return out;
    }
    info.FirstAudioPid = PID_AUDIO;
    int n = info.StreamCount;
    if (n < kMaxStreams) {
        info.StreamType[n] = std::uint8_t(coding);
        info.StreamSamplingCode[n] = info.ProbedSamplingCode[0];
        info.StreamPresentationType[n] = info.ProbedPresentationType[0];
        info.SourcePid[n] = PID_AUDIO;
        info.ElementaryPid[n] = PID_AUDIO;
        info.EsInfoLength[n] = 0;
        info.StreamCount = std::uint16_t(n + 1);
    }
    auto packetizer = std::make_unique<CAudioPacketizer>();
    packetizer->m_hNotifyWnd = worker.m_hNotifyWnd;
    packetizer->m_pAbortFlag = worker.m_pAbortFlag;
    packetizer->m_pLog = worker.m_pLog;
    bool ran = false;
    std::uint32_t end = packetizer->Packetize(coding, info.AudioSourceFormat, titleIndex, job, kTitleStartPts, ran);
    if (!ran) {
        worker.PostStatus(1940);
        out.result = 99;
        return out;
    }
    if (IsAudioFailure(end)) {
        if (end == kAudioCancelled) {
            out.result = 100;
            return out;
        }
        int code = AudioFailureCode(end);
        if (code != 1930) // the packetizer posted 1930 itself
            worker.PostStatus(code);
        out.result = 99;
        return out;
    }
    if (packetizer->FrameCount() == 0) {
        worker.PostStatus(4931);
        out.result = 99;
        return out;
    }
    out.present = true;
    out.endPts = end;
    return out;
}

} // namespace oltaric
