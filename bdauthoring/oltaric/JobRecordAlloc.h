// JobRecordAlloc: authoring records (15 MB each, mostly the zeros of unused titles, menus and
// buttons) in fresh zero pages from calloc, and copies that write only the source's pages that
// hold something, so the parts a job leaves empty take no memory.
#pragma once

#include "AuthoringJob.h"

#include <cstdlib>
#include <memory>

namespace oltaric {

struct JobRecordFree {
    void operator()(AuthoringJob* job) const { std::free(job); }
};
using JobRecordPtr = std::unique_ptr<AuthoringJob, JobRecordFree>;

// An all-zero record; null when out of memory.
JobRecordPtr NewJobRecord();
// A record equal to `job`; null when out of memory.
JobRecordPtr CopyJobRecord(const AuthoringJob& job);

} // namespace oltaric
