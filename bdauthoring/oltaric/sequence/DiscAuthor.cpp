// CDiscAuthor: titles, playlists, index and movie objects, button sounds.
#include "DiscAuthor.h"

#include "BDFolderTree.h"
#include "ChapterMarks.h"
#include "ClipRecords.h"
#include "DatabaseBuffer.h"
#include "NavigationFilesAuthor.h"
#include "PlayListWriter.h"
#include "SoundFileWriter.h"
#include "TitleBuilders.h"
#include "TitleClassifier.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace oltaric {

namespace {

std::string Field(const char* s) { return std::string(s, strnlen(s, kPathSize)); }

} // namespace

int CDiscAuthor::Author(const AuthoringJob& job) {
    PostStatus(1001);
    firstPts_ = 0;
    if (int r = BuildTitles(job); r != 0 || Aborted())
        return Aborted() ? 0 : r;
    int r = WritePlayLists(job);
    DeleteEntryPointFiles(job.BDFolder);
    if (r != 0)
        return r;
    if (Aborted())
        return 100;
    if (WriteNavigationFiles(*this, job) != 0)
        return 99;
    if (job.Button_Sound_File[0][0]) {
        PostStatus(kButtonSoundStarts);
        CSoundFileWriter sound;
        sound.m_hNotifyWnd = m_hNotifyWnd;
        sound.m_pAbortFlag = m_pAbortFlag;
        sound.m_pLog = m_pLog;
        if (sound.Write(job) == 0)
            PostStatus(kButtonSoundComplete);
    }
    return 0;
}

int CDiscAuthor::BuildTitles(const AuthoringJob& job) {
    int titles = std::min<int>(job.Title_Count, kMaxTitles);
    for (int t = 0; t < titles; ++t) {
        PostStatus(kBuildingTitle);
        const AuthoringTitle& title = job.Title[t];
        int kind = ClassifyTitleInput(Field(title.Video_File), Field(title.Audio_File[0]));
        // A page of buttons over a file that is no picture: the menu builder says so (3961).
        std::error_code ec;
        if (kind == kInputNone && title.Button_Count > 0 && std::filesystem::is_regular_file(Field(title.Video_File), ec))
            kind = kInputJpeg;
        if (kind < 0) {
            PostStatus(kNoVideoFormat);
            return 1;
        }
        auto ep = std::make_unique<EntryPointBuffers>();
        auto info = std::make_unique<ClipProgramInfo>();
        std::memset(info.get(), 0, sizeof(ClipProgramInfo));
        int r = RunTitleBuilder(*this, kind, t, job, *info, *ep, firstPts_);
        if (r == kNoTitleBuilder) {
            // A recognised input that no builder of this library takes is not skipped: a
            // playlist naming its clip could not be written.
            PostStatus(kNoVideoFormat);
            return 1;
        }
        if (r > 0 && r != 100) {
            PostStatus(kStreamBuildTerminated);
            return r;
        }
        if (Aborted())
            return 0;
    }
    return 0;
}

int CDiscAuthor::WritePlayLists(const AuthoringJob& job) {
    std::vector<std::uint8_t> buffer(kDatabaseBufferSize, 0);
    auto copy = std::make_unique<AuthoringPlayList>();
    auto marks = std::make_unique<PlayListMarkList>();
    const std::string folder = job.BDFolder;
    int count = std::min<int>(job.PlayList_Count, kMaxPlayLists);
    for (int p = 0; p < count; ++p) {
        if (Aborted())
            return 100;
        std::memcpy(copy.get(), &job.PlayList[p], sizeof(AuthoringPlayList));
        BuildChapterMarks(*this, *copy, folder, *marks);
        std::fill(buffer.begin(), buffer.end(), std::uint8_t(0));
        CPlayListWriter writer;
        writer.m_hNotifyWnd = m_hNotifyWnd;
        writer.m_pAbortFlag = m_pAbortFlag;
        writer.m_pLog = m_pLog;
        writer.m_pPlayList = copy.get();
        writer.m_pMarks = marks.get();
        PostStatus(kPlayListStarts);
        std::uint32_t length = writer.Write(buffer, folder);
        if (length == 0)
            return 99;
        char name[64];
        std::snprintf(name, sizeof name, "%05d.mpls", p);
        auto bytes = std::span<const std::uint8_t>(buffer).first(length);
        if (!WriteWholeFile(JoinPath(folder, std::string("BDMV/PLAYLIST/") + name), bytes) ||
            !WriteWholeFile(JoinPath(folder, std::string("BDMV/BACKUP/PLAYLIST/") + name), bytes))
            return 99;
        PostStatus(kPlayListComplete);
    }
    if (Aborted())
        return 100;
    return 0;
}

int AuthorDisc(const CWorker& worker, const AuthoringJob& job) {
    auto author = std::make_unique<CDiscAuthor>();
    author->m_hNotifyWnd = worker.m_hNotifyWnd;
    author->m_pAbortFlag = worker.m_pAbortFlag;
    author->m_pLog = worker.m_pLog;
    try {
        return author->Author(job);
    } catch (const std::bad_alloc&) {
        // Out of memory is a failed job, never a database file with counts that disagree with it.
        worker.PostStatus(1966);
        return 99;
    }
}

} // namespace oltaric
