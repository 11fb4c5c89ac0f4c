// How every clip builder stores its clip information: 1031, the .clpi laid out once and written
// to BDMV/CLIPINF/<clip>.clpi and BDMV/BACKUP/CLIPINF/<clip>.clpi, then 1035.
#pragma once

#include "ClipRecords.h"
#include "Worker.h"

#include <string>

namespace oltaric {

// 0 on success; 99 when the file could not be laid out or written (the builder then fails).
int WriteClipInformationFiles(const CWorker& builder, const std::string& folder, int clipNumber,
                              const ClipInfoRecord& record, const EntryPointBuffers& entryPoints);

} // namespace oltaric
