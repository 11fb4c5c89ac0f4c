// Fixtures of the subtitle tests, made once per run with FFmpeg and ImageMagick: 600 x 100 BMP
// subtitle pictures, a 10 s MPEG-2 1080i video with AC-3, and a one-title job around them whose
// first subtitle file is a given script.
#pragma once

#include "AuthoringJob.h"
#include "CommandAssembler.h"
#include "MuxTestSupport.h"
#include "TestUtil.h"

#include <memory>
#include <string>

namespace subtitletest {

using namespace oltaric;

inline std::string Picture(const std::string& name, const std::string& spec) {
    return muxtest::Fixture(name, "convert " + spec + " BMP3:{out}");
}
// 600 x 100 pictures with anti-aliased text (many colours) on different grounds.
inline std::string Sub1() { return Picture("pg-sub1.bmp", "-size 600x100 xc:navy -fill white -pointsize 60 -annotate +20+75 Uno"); }
inline std::string Sub2() { return Picture("pg-sub2.bmp", "-size 600x100 gradient:red-blue"); }
inline std::string Sub3() { return Picture("pg-sub3.bmp", "-size 600x100 xc:darkgreen -fill yellow -draw 'circle 300,50 300,90'"); }
inline std::string Wide() { return Picture("pg-wide.bmp", "-size 2000x50 xc:gray"); }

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
    title.Entry_MovieObj_No = 1;
    job->MovieObj_Count = 2;
    for (int m = 0; m < 2; ++m) {
        AuthoringMovieObject& o = job->MovieObj[m];
        o.Command_Count = 1;
        AssembleCommand(m == 0 ? "VM_Branch_JumpTitle,TitleID=1" : "VM_Branch_Play_List,ListID=0", o.Command[0]);
    }
    job->Volume_Type = 1;
    job->PlayList_Count = 1;
    AuthoringPlayList& pl = job->PlayList[0];
    pl.PlayList_Playback_Type = 1;
    pl.PlayItem_Count = 1;
    pl.PlayItem[0].PlayItem_Link_Title_No = 0;
    pl.PlayItem[0].Connection_Condition = 1;
    return job;
}

} // namespace subtitletest
