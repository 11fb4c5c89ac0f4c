// The engines' media library as a module: its one exported function hands out the table of
// MediaLibrary.h over the title check, the menu still and the authoring library.
#include "MediaLibrary.h"
#include "MenuStill.h"
#include "TitleCheck.h"

#include "Oltaric.h"

namespace {

const discengines::MediaFunctions kFunctions = {
    discengines::kMediaFunctionsVersion,
    &discengines::CheckDvdTitle,
    &discengines::WriteMenuStill,
    &fuAuthor,
    &fuAbort,
    &fuStatusReason,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const discengines::MediaFunctions* DiscEnginesMediaFunctions() {
    return &kFunctions;
}
