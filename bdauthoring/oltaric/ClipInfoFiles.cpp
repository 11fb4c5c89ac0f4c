// The two copies of a clip's information file.
#include "ClipInfoFiles.h"

#include "BDFolderTree.h"
#include "ClipInfoWriter.h"
#include "DatabaseBuffer.h"
#include "NavigationFilesAuthor.h"
#include "StatusCodes.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace oltaric {

int WriteClipInformationFiles(const CWorker& builder, const std::string& folder, int clipNumber,
                              const ClipInfoRecord& record, const EntryPointBuffers& entryPoints) {
    builder.PostStatus(kClipInfoStarts);
    auto writer = std::make_unique<CClipInfoWriter>();
    writer->m_hNotifyWnd = builder.m_hNotifyWnd;
    writer->m_pRecord = &record;
    writer->SetEntryPoints(entryPoints);
    std::vector<std::uint8_t> buffer(kClipInfoBufferSize, 0);
    std::uint32_t length = writer->Write(buffer);
    writer.reset();
    if (length == 0)
        return 99;
    char name[32];
    std::snprintf(name, sizeof name, "%05d.clpi", clipNumber);
    auto data = std::span<const std::uint8_t>(buffer).first(length);
    if (!WriteWholeFile(JoinPath(folder, std::string("BDMV/CLIPINF/") + name), data) ||
        !WriteWholeFile(JoinPath(folder, std::string("BDMV/BACKUP/CLIPINF/") + name), data))
        return 99;
    builder.PostStatus(kClipInfoComplete);
    return 0;
}

} // namespace oltaric
