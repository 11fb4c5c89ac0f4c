// The registered steps of a job, with the library's own defaults.
#include "JobSteps.h"

#include "DiscAuthor.h"
#include "ImageStep.h"
#include "NavigationFilesAuthor.h"
#include "SourceVerifier.h"

namespace oltaric {

JobSteps& TheJobSteps() {
    static JobSteps steps{&VerifySources, &AuthorDisc, &BuildDiscImage};
    return steps;
}

} // namespace oltaric
