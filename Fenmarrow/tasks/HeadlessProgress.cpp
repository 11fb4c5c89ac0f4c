// The headless progress loop of the command-line tool.
#include "HeadlessProgress.h"

#include <chrono>
#include <thread>

namespace fenmarrow {

int RunHeadless(CProgressWork& work, const HeadlessOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::string label = work.Open();
    std::fprintf(options.out, "%s\n", label.c_str());
    int shown = -2;
    for (;;) {
        if (work.State() == ProgressState::Running) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const bool timeUp = options.cancelAfter >= 0 && elapsed >= options.cancelAfter;
            if (timeUp || (options.cancelled && *options.cancelled)) {
                work.Cancel();
                std::fprintf(options.out, "cancelado\n");
                std::fflush(options.out);
                return IDCANCEL;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const ProgressState state = work.Tick();
        if (work.Percent() != shown) {
            shown = work.Percent();
            if (shown < 0)
                std::fprintf(options.out, "progreso: -\n");
            else
                std::fprintf(options.out, "progreso: %d%%\n", shown);
            std::fflush(options.out);
        }
        if (state == ProgressState::Finished)
            return IDOK;
        if (state == ProgressState::Failed)
            return IDABORT;
        if (state == ProgressState::Cancelled)
            return IDCANCEL;
    }
}

} // namespace fenmarrow
