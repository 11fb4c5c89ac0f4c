// Index and movie object files of a job, each written to BDMV and BDMV/BACKUP.
#include "NavigationFilesAuthor.h"

#include "BDFolderTree.h"
#include "DatabaseBuffer.h"
#include "IndexWriter.h"
#include "MovieObjectWriter.h"
#include "StatusCodes.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace oltaric {

IndexTable BuildIndexTable(const AuthoringJob& job) {
    IndexTable t{};
    t.TitleCount = std::min<std::uint8_t>(job.Title_Count, kMaxTitles);
    for (int j = 0; j < t.TitleCount; ++j) {
        t.TitleObjectType[j] = 1;
        t.TitleAccessType[j] = 0;
        t.TitlePlaybackType[j] = 0;
        t.TitleMovieObjectId[j] = job.Title[j].Entry_MovieObj_No;
    }
    t.FirstPlayObjectType = 1;
    t.FirstPlayPlaybackType = 0;
    t.FirstPlayMovieObjectId = job.First_Play_MovieObject_ID;
    t.TopMenuObjectType = 1;
    t.TopMenuMovieObjectId = job.TopMenu_MovieObject_ID;
    t.ExtensionFlag = job.Volume_Type;
    return t;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

namespace {

template <class Writer>
void CopyWorkerFields(Writer& w, const CWorker& from) {
    w.m_hNotifyWnd = from.m_hNotifyWnd;
    w.m_pAbortFlag = from.m_pAbortFlag;
    w.m_pLog = from.m_pLog;
}

bool WriteTwice(const std::string& folder, const char* name, std::span<const std::uint8_t> data) {
    return WriteWholeFile(JoinPath(folder, std::string("BDMV/") + name), data) &&
           WriteWholeFile(JoinPath(folder, std::string("BDMV/BACKUP/") + name), data);
}

} // namespace

int WriteNavigationFiles(const CWorker& worker, const AuthoringJob& job) {
    std::vector<std::uint8_t> buffer(kDatabaseBufferSize, 0);
    const std::string folder = job.BDFolder;

    worker.PostStatus(kIndexStarts);
    IndexTable table = BuildIndexTable(job);
    auto index = std::make_unique<CIndexWriter>();
    CopyWorkerFields(*index, worker);
    index->m_pTable = &table;
    std::uint32_t length = index->Write(buffer);
    index.reset();
    if (length == 0 || !WriteTwice(folder, "index.bdmv", std::span(buffer).first(length)))
        return 99;
    worker.PostStatus(kIndexComplete);

    std::fill(buffer.begin(), buffer.end(), std::uint8_t(0));
    worker.PostStatus(kMovieObjectStarts);
    auto mobj = std::make_unique<CMovieObjectWriter>();
    CopyWorkerFields(*mobj, worker);
    mobj->m_MovieObjectCount = std::min<std::uint16_t>(job.MovieObj_Count, kMaxMovieObjects);
    for (int i = 0; i < mobj->m_MovieObjectCount; ++i)
        mobj->m_pMovieObject[i] = &job.MovieObj[i];
    length = mobj->Write(buffer);
    mobj.reset();
    if (length == 0 || !WriteTwice(folder, "MovieObject.bdmv", std::span(buffer).first(length)))
        return 99;
    worker.PostStatus(kMovieObjectComplete);
    return 0;
}

int AuthorNavigationOnly(const CWorker& worker, const AuthoringJob& job) {
    worker.PostStatus(kAuthoringStarts);
    if (worker.Aborted())
        return 100;
    return WriteNavigationFiles(worker, job);
}

} // namespace oltaric
