// The cross-reference checks of a job record, over the record's counts and its commands' immediate
// operands (a register operand is only known when the disc plays, so it is not checked).
#include "JobReferences.h"

#include "ButtonReferences.h"

#include <algorithm>
#include <cstdint>

namespace oltaric {

namespace {

std::uint32_t Operand(const NavigationCommand& c, int at) {
    return std::uint32_t(c.bytes[at]) << 24 | std::uint32_t(c.bytes[at + 1]) << 16 |
           std::uint32_t(c.bytes[at + 2]) << 8 | c.bytes[at + 3];
}

std::string Range(std::uint32_t value, int count, const char* what) {
    if (count <= 0)
        return " is " + std::to_string(value) + ", but the script has no " + what;
    return " is " + std::to_string(value) + ", outside 0.." + std::to_string(count - 1) + " (" + what + ")";
}

// The playlist or movie object a branch command names by an immediate operand; empty when none.
std::string CheckCommand(const NavigationCommand& c, const AuthoringJob& job, const std::string& where) {
    const std::uint8_t group = c.bytes[0] & 0x1F; // command group and sub-group
    const bool immediate = (c.bytes[1] & 0x80) != 0;
    const std::uint8_t option = c.bytes[1] & 0x0F;
    if (!immediate)
        return {};
    const std::uint32_t value = Operand(c, 4);
    if (group == 0x02 && option <= 2 && value >= std::uint32_t(job.PlayList_Count)) // PlayPL, at item, at mark
        return where + ": playlist number" + Range(value, job.PlayList_Count, "PlayList_Count");
    if (group == 0x01 && (option == 0 || option == 2) && value >= std::uint32_t(job.MovieObj_Count))
        return where + ": movie object number" + Range(value, job.MovieObj_Count, "MovieObj_Count");
    return {};
}

} // namespace

std::string CheckJobReferences(const AuthoringJob& job) {
    if (std::string e = CheckButtonReferences(job); !e.empty())
        return e;
    // A job without movie objects has no navigation program (its playlists are played by number);
    // its object numbers are then all 0, the record's zero fill. Any other number names nothing.
    const int objects = std::max<int>(job.MovieObj_Count, 1);
    if (job.First_Play_MovieObject_ID >= objects)
        return "First_Play_MovieObject_ID" + Range(job.First_Play_MovieObject_ID, job.MovieObj_Count, "MovieObj_Count");
    if (job.TopMenu_MovieObject_ID >= objects)
        return "TopMenu_MovieObject_ID" + Range(job.TopMenu_MovieObject_ID, job.MovieObj_Count, "MovieObj_Count");
    for (int t = 0; t < job.Title_Count; ++t) {
        const AuthoringTitle& title = job.Title[t];
        const std::string name = "Title " + std::to_string(t + 1);
        if (title.Entry_MovieObj_No >= objects)
            return name + " Entry_MovieObj_No" + Range(title.Entry_MovieObj_No, job.MovieObj_Count, "MovieObj_Count");
        for (int b = 0; b < title.Button_Count; ++b)
            for (int k = 0; k < title.Button[b].Command_Count; ++k) {
                std::string e = CheckCommand(title.Button[b].Command[k], job,
                                             name + " Button " + std::to_string(b + 1) + " Command " + std::to_string(k + 1));
                if (!e.empty())
                    return e;
            }
    }
    for (int m = 0; m < job.MovieObj_Count; ++m)
        for (int k = 0; k < job.MovieObj[m].Command_Count; ++k) {
            std::string e = CheckCommand(job.MovieObj[m].Command[k], job,
                                         "MovieObj " + std::to_string(m + 1) + " Command " + std::to_string(k + 1));
            if (!e.empty())
                return e;
        }
    for (int p = 0; p < job.PlayList_Count; ++p) {
        const AuthoringPlayList& list = job.PlayList[p];
        const std::string name = "PlayList " + std::to_string(p + 1);
        for (int i = 0; i < list.PlayItem_Count; ++i) {
            const AuthoringPlayItem& item = list.PlayItem[i];
            const std::string at = name + " PlayItem " + std::to_string(i + 1);
            if (item.PlayItem_Link_Title_No >= job.Title_Count)
                return at + " PlayItem_Link_Title_No" + Range(item.PlayItem_Link_Title_No, job.Title_Count, "Title_Count");
            const std::uint8_t cc = item.Connection_Condition;
            if (cc != 0 && cc != 1 && cc != 5 && cc != 6)
                return at + " Connection_Condition is " + std::to_string(cc) + ", not one of 1, 5, 6";
        }
        for (int s = 0; s < list.SubPath_Count; ++s) {
            const AuthoringSubPath& sub = list.SubPath[s];
            if (sub.SubPath_Link_Title_No >= job.Title_Count)
                return name + " SubPath " + std::to_string(s + 1) + " SubPath_Link_Title_No" +
                       Range(sub.SubPath_Link_Title_No, job.Title_Count, "Title_Count");
        }
    }
    return {};
}

} // namespace oltaric
