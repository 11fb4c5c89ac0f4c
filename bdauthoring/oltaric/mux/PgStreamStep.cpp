// The registered bitmap-subtitle step: the presentation-graphics builder unless a test puts another.
#include "PgStreamStep.h"

#include "BDFolderTree.h"
#include "PgStreamBuilder.h"

namespace oltaric {

PgStreamStep& ThePgStreamStep() {
    static PgStreamStep step = &RunPgStreamBuilder;
    return step;
}

std::string SubtitleIntermediatePath(const std::string& folder) { return JoinPath(folder, "SUB.MPG"); }

} // namespace oltaric
