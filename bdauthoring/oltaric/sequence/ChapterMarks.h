// Chapter marks of a playlist from the entry points of its clips (the .EP side files in the
// output folder): the first mark at the clip's first entry point, each further mark `Mark`
// seconds after it when that lies within the clip's entry points, and one mark per picture for
// slide-show clips. Arithmetic is 64-bit; the list never holds more than its capacity.
#pragma once

#include "AuthoringJob.h"
#include "PlayListMarkList.h"
#include "Worker.h"

#include <string>

namespace oltaric {

constexpr std::int32_t kEntryPointFileMissing = 4905;

// Fills `marks` (cleared first). A missing .EP posts 4905 and gives that play item no marks.
void BuildChapterMarks(const CWorker& worker, const AuthoringPlayList& playList, const std::string& folder,
                       PlayListMarkList& marks);

// Deletes "<folder>/%05d.EP" for the clip numbers 0 to 999.
void DeleteEntryPointFiles(const std::string& folder);

} // namespace oltaric
