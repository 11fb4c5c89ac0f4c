// The registered bitmap-subtitle step.
#include "PgStreamStep.h"

#include "BDFolderTree.h"

namespace oltaric {

PgStreamStep& ThePgStreamStep() {
    static PgStreamStep step = nullptr;
    return step;
}

std::string SubtitleIntermediatePath(const std::string& folder) { return JoinPath(folder, "SUB.MPG"); }

} // namespace oltaric
