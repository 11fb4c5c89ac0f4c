// CTextSTBuilder: the clip of a text-subtitle title (input kind 92, the title's video named
// "Subtitles" or "Subtitle"). The cues come from the title's SRT file (Subtitle_File_0); a cue
// at t seconds is shown from 1,048,560 + t x 90,000 (90 kHz), the presentation time the video
// builders give a title's first picture, so the text lines up with the video it plays beside
// as a sub path. The clip "<BDFolder>/BDMV/STREAM/<n>.m2ts" carries on PID 0x1800 one dialog
// style segment declaring the number of cues and one dialog presentation segment per cue, each
// in its own PES packet of private stream 2 (no PES header fields: the segments carry their own
// times, and players read the segment right after the packet length); the fonts szFontFile_0 .. (at most 12) go to
// BDMV/AUXDATA/00000.otf, 00001.otf ...; the clip information (application type 6, the fonts
// listed) to CLIPINF and BACKUP/CLIPINF. The SRT and the fonts are checked before anything is
// written; a failed or cancelled build removes the clip, its information files and the fonts.
//
// Threads: created, configured, called once and deleted by the authoring sequence on the job's
// worker thread.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <string>

namespace oltaric {

constexpr int kMaxTextStFonts = 12;

// "<folder>/BDMV/AUXDATA/<index>.otf".
std::string FontFilePath(const std::string& folder, int index);

class CTextSTBuilder : public CWorker {
public:
    // 0 built; 99 failed (status posted); 100 cancelled.
    int Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);

    EntryPointBuffers* m_pEntryPoints = nullptr; // text subtitles have no entry points

private:
    int Run(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info, int& fontsWritten);
    int FailWrite(const std::string& path) const;
    int CopyFont(const std::string& from, const std::string& to) const;
    void RemoveOutputs(const std::string& folder, int titleIndex, int fonts) const;
};

} // namespace oltaric
