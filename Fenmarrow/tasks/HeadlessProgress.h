// RunHeadless: the progress dialog's work without a window, for the command-line tool. It ticks
// every 100 ms, writes one "progreso: N%" line (or "progreso: -") to the stream whenever the value
// changes, presses Cancel once `cancelAfter` seconds have passed (below 0: never) or as soon as
// *cancelled is set (SIGINT, SIGTERM), and returns what the dialog would: IDOK, IDCANCEL or IDABORT.
#pragma once

#include "ProgressWork.h"

#include <cstdio>

namespace fenmarrow {

struct HeadlessOptions {
    double cancelAfter = -1.0;
    const volatile int* cancelled = nullptr;
    std::FILE* out = stdout;
};

int RunHeadless(CProgressWork& work, const HeadlessOptions& options);

} // namespace fenmarrow
