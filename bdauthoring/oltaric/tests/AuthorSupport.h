// Authoring a whole job in a test, with its log in the job's folder, and the navigation of the
// one-title jobs the tests build.
#pragma once

#include "AuthoringJob.h"
#include "CommandAssembler.h"

#include <string>

namespace authortest {

// Authors the job with LogFile.txt in its BDFolder and returns the result; on a failure the
// log goes to stderr.
int AuthorWithLog(const oltaric::AuthoringJob& job);

// The value of "key=value" in a bdcheck listing ("" when missing).
inline std::string Value(const std::string& text, const std::string& key) {
    auto at = text.find(key + "=");
    if (at == std::string::npos)
        return {};
    at += key.size() + 1;
    return text.substr(at, text.find('\n', at) - at);
}

// Title 0 entered by movie object 1, which plays playlist 0 of the one play item of title 0.
inline void PlayFirstTitle(oltaric::AuthoringJob& job) {
    job.Title[0].Entry_MovieObj_No = 1;
    job.MovieObj_Count = 2;
    for (int m = 0; m < 2; ++m) {
        oltaric::AuthoringMovieObject& o = job.MovieObj[m];
        o.Command_Count = 1;
        oltaric::AssembleCommand(m == 0 ? "VM_Branch_JumpTitle,TitleID=1" : "VM_Branch_Play_List,ListID=0", o.Command[0]);
    }
    job.Volume_Type = 1;
    job.PlayList_Count = 1;
    oltaric::AuthoringPlayList& pl = job.PlayList[0];
    pl.PlayList_Playback_Type = 1;
    pl.PlayItem_Count = 1;
    pl.PlayItem[0].PlayItem_Link_Title_No = 0;
    pl.PlayItem[0].Connection_Condition = 1;
}

} // namespace authortest
