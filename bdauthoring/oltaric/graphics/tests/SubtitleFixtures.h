// Fixtures of the subtitle tests, made once per run with FFmpeg and ImageMagick: 600 x 100 BMP
// subtitle pictures, a 10 s MPEG-2 1080i video with AC-3, a one-title job around them whose
// first subtitle file is a given script, and a step run with a worker of its own.
#pragma once

#include "AuthoringJob.h"
#include "AuthorSupport.h"
#include "LogFile.h"
#include "StatusCodes.h"
#include "Worker.h"
#include "messages/Messages.h"
#include "MuxTestSupport.h"
#include "TestUtil.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>

namespace subtitletest {

using namespace oltaric;

inline std::string Picture(const std::string& name, const std::string& imageMagickArgs) {
    return muxtest::Fixture(name, "convert " + imageMagickArgs + " BMP3:{out}");
}
// 600 x 100 pictures with anti-aliased text (many colours) on different grounds.
inline std::string Sub1() { return Picture("pg-sub1.bmp", "-size 600x100 xc:navy -fill white -pointsize 60 -annotate +20+75 Uno"); }
inline std::string Sub2() { return Picture("pg-sub2.bmp", "-size 600x100 gradient:red-blue"); }
inline std::string Sub3() { return Picture("pg-sub3.bmp", "-size 600x100 xc:darkgreen -fill yellow -draw 'circle 300,50 300,90'"); }
inline std::string Wide() { return Picture("pg-wide.bmp", "-size 2000x50 xc:gray"); }

// What a step run with a worker of its own reported: its result, the statuses posted, the log
// (LogFile.txt in `folder`).
struct StepRun {
    int result = -1;
    std::set<std::uintptr_t> statuses;
    std::string log;
};

template <class F>
StepRun WithWorker(const std::string& folder, F&& body) {
    msg::MessageQueue queue;
    LogFile log;
    log.Open(folder + "/LogFile.txt");
    std::atomic<std::int32_t> abort{0};
    CWorker w;
    w.m_hNotifyWnd = msg::HandleToDword(queue.Handle());
    w.m_pLog = &log;
    w.m_pAbortFlag = &abort;
    StepRun run;
    run.result = body(w);
    log.Close();
    while (auto m = queue.Queue().TryGet())
        if (m->message == WM_BD_STATUS)
            run.statuses.insert(m->wParam);
    run.log = testutil::ReadFile(folder + "/LogFile.txt");
    return run;
}

inline std::unique_ptr<AuthoringJob> ScriptJob(const testutil::TempDir& dir, const std::string& script) {
    auto job = muxtest::MakeJob(dir / "disc");
    testutil::WriteFile(dir / "subs.txt", script);
    muxtest::SetPath(job->Title[0].Subtitle_File[0], dir / "subs.txt");
    return job;
}

inline std::string Video() {
    return muxtest::Fixture("pg-mpeg2-1080i-10s.m2v",
                            "ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 10 -c:v mpeg2video "
                            "-b:v 8M -maxrate 38M -bufsize 9781248 -g 12 -bf 2 -flags +ildct+ilme -top 1 -f mpeg2video {out}");
}
inline std::string Audio() {
    return muxtest::Fixture("pg-sine-10s.ac3", "ffmpeg -v error -y -f lavfi -i sine=f=440:d=10:r=48000 -ac 2 -c:a ac3 "
                                               "-b:a 192k -f ac3 {out}");
}

inline std::unique_ptr<AuthoringJob> VideoJob(const testutil::TempDir& dir, const std::string& script) {
    auto job = ScriptJob(dir, script);
    AuthoringTitle& title = job->Title[0];
    muxtest::SetPath(title.Video_File, Video());
    muxtest::SetPath(title.Audio_File[0], Audio());
    title.Audio_Language_Code[0] = 0x656E67;
    title.PG_Language_Code[0] = 0x656E67;
    title.Option_Video_Aspect_Ratio = 3;
    authortest::PlayFirstTitle(*job);
    return job;
}

} // namespace subtitletest
