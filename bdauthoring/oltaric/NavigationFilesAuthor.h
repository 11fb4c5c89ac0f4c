// The database step every job ends its authoring with: index.bdmv and MovieObject.bdmv with
// their BACKUP copies. Until the stream builders are registered it is also the whole authoring
// sequence, so a job of existing clips (or of no streams) runs to completion.
#pragma once

#include "AuthoringJob.h"
#include "IndexTable.h"
#include "Worker.h"

#include <cstdint>
#include <span>
#include <string>

namespace oltaric {

// The index table as the authoring sequence fills it from the job.
IndexTable BuildIndexTable(const AuthoringJob& job);

// Writes `data` to `path` (created or truncated); false on any error, including a short write.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> data);

// 1011, index.bdmv twice, 1015; 1021, MovieObject.bdmv twice, 1025. 0 on success, 99 when a file
// could not be written (reported with 8800 by the worker).
int WriteNavigationFiles(const CWorker& worker, const AuthoringJob& job);

// The authoring sequence registered while no stream builders exist: 1001, then the above.
int AuthorNavigationOnly(const CWorker& worker, const AuthoringJob& job);

} // namespace oltaric
