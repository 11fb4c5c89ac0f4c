// The registered steps of a job, with the library's own defaults.
#include "JobSteps.h"

#include "DiscAuthor.h"
#include "NavigationFilesAuthor.h"

namespace oltaric {

namespace {
// Until the source verification log is registered, the record checks of the job control are
// the whole verification.
int VerifyRecordOnly(const CWorker&, const AuthoringJob&) { return 0; }
} // namespace

JobSteps& TheJobSteps() {
    static JobSteps steps{&VerifyRecordOnly, &AuthorDisc, nullptr};
    return steps;
}

} // namespace oltaric
