// Authoring a whole job in a test, with its log in the job's folder.
#pragma once

#include "AuthoringJob.h"

namespace authortest {

// Authors the job with LogFile.txt in its BDFolder and returns the result; on a failure the
// log goes to stderr.
int AuthorWithLog(const oltaric::AuthoringJob& job);

} // namespace authortest
