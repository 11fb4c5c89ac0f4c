// Chapter marks from the entry-point side files.
#include "ChapterMarks.h"

#include "ClipRecords.h"
#include "EntryPointFile.h"
#include "StatusReasons.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace oltaric {

void BuildChapterMarks(const CWorker& worker, const AuthoringPlayList& p, const std::string& folder,
                       PlayListMarkList& marks) {
    marks = PlayListMarkList{};
    std::vector<std::uint32_t> entries;
    std::uint8_t kind = 0;
    int previous = -1;
    int count = std::min<int>(p.Chapter_Mark_Count, kMaxChapterMarks);
    for (int i = 0; i < count; ++i) {
        int n = p.PlayItem_No[i];
        if (n != previous) {
            entries.clear();
            kind = 0;
            int clip = n < kMaxPlayItems ? p.PlayItem[n].PlayItem_Link_Title_No : -1;
            if (clip < 0 || !ReadEntryPointFile(EntryPointFilePath(folder, clip), kind, entries)) {
                PushStatusReason(kEntryPointFileMissing,
                                 clip < 0 ? "chapter mark " + std::to_string(i + 1) + " names play item " +
                                                std::to_string(n + 1) + ", which the playlist does not have"
                                          : "entry points of clip " + std::to_string(clip) + " (play item " +
                                                std::to_string(n + 1) + ") cannot be read; its chapter marks are left out");
                worker.PostStatus(kEntryPointFileMissing, nullptr);
            }
            previous = n;
        }
        if (entries.empty())
            continue;
        if (kind == kEpKindSlideShow) {
            for (std::uint32_t e : entries)
                if (!marks.Add(1, std::uint16_t(n), e >> 1))
                    break;
            return;
        }
        std::uint64_t first = entries.front(), last = entries.back();
        if (i == 0) {
            marks.Add(1, std::uint16_t(n), std::uint32_t(first >> 1));
            continue;
        }
        double seconds = p.Mark[i];
        if (!(seconds >= 0) || seconds > 1e7)
            continue;
        std::uint64_t t = first + std::uint64_t(std::trunc(seconds * 90000.0));
        if (t >= first && t <= last)
            marks.Add(1, std::uint16_t(n), std::uint32_t(t >> 1));
    }
}

void DeleteEntryPointFiles(const std::string& folder) {
    for (int n = 0; n < 1000; ++n)
        std::remove(EntryPointFilePath(folder, n).c_str());
}

} // namespace oltaric
