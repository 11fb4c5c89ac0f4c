// CDiscAuthor: the authoring sequence of one job, run on the worker thread after the source
// verification. Every title becomes one clip through the builder of its input kind; then one
// playlist file per playlist (chapter marks from the clips' entry points), index.bdmv and
// MovieObject.bdmv, each also into BDMV/BACKUP, and the button sounds when the first slot is set.
//
// Results: 0 success (or cancelled during the titles: the worker tells them apart by the abort
// flag), 1 a title without a builder, 99 a playlist or database file that could not be built or
// written, 100 cancelled during the playlists, otherwise the failing builder's result.
#pragma once

#include "AuthoringJob.h"
#include "Worker.h"

#include <cstdint>

namespace oltaric {

constexpr std::int32_t kBuildingTitle = 1005;
constexpr std::int32_t kPlayListStarts = 1041;
constexpr std::int32_t kPlayListComplete = 1045;
constexpr std::int32_t kStreamBuildTerminated = 1940;
constexpr std::int32_t kNoVideoFormat = 1942;

class CDiscAuthor : public CWorker {
public:
    int Author(const AuthoringJob& job);

private:
    int BuildTitles(const AuthoringJob& job);
    int WritePlayLists(const AuthoringJob& job);

    std::uint32_t firstPts_ = 0;
};

// The step registered with the job control.
int AuthorDisc(const CWorker& worker, const AuthoringJob& job);

} // namespace oltaric
