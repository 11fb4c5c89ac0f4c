// Undo snapshot benchmark: a project of 350 clips over the seven tracks; the document's undo
// snapshot (a new timeline, CopyTo, the push) against a plain copy of the same clip records.
// Prints both mean times per snapshot and their ratio from one run.
#include "VideoDoc.h"

#include "com/Com.h"
#include "core/Automation.h"

#include <chrono>
#include <cstdio>

using Clock = std::chrono::steady_clock;
using namespace fenmarrow;

int main() {
    CoInitialize(nullptr);
    CVideoDoc doc([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    if (!doc.GetTimeline()) {
        std::fputs("undo bench: Ravelin is not registered\n", stderr);
        return 1;
    }
    doc.OnNewDocument();
    for (int i = 0; i < 350; ++i) {
        ComPtr<ITimelineTrack> track;
        doc.GetTimeline()->GetTrack(i % 7, track.GetAddressOf());
        ComPtr<IDESVideoSource> video;
        com::CreateInstance(CLSID_DESVideoSource, video);
        core::Bstr name = core::Bstr::FromUtf8("/media/clip" + std::to_string(i) + ".wmv");
        video->OpenFile(name);
        video->SetStreamLength(2.0);
        ComPtr<ITimelineSource> source;
        video->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
        ULONGLONG h = 0;
        track->AddClip(LONGLONG(i / 7) * 30'000'000, source.Get(), &h);
    }
    const int rounds = 100;
    auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        doc.PushUndoSnapshot();
    const double ours = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / rounds;

    const ProjectRecord records = doc.ToRecord();
    std::size_t clips = 0;
    t0 = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        ProjectRecord copy = records;
        clips += copy.tracks[0].clips.size();
    }
    const double plain = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / rounds;
    std::printf("undo snapshot of 350 clips: %.3f ms; plain copy of the records: %.3f ms; ratio %.1f (%zu)\n",
                ours, plain, plain > 0 ? ours / plain : 0.0, clips / rounds);
    CoUninitialize();
    return 0;
}
