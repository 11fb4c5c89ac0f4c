// The cancel signals: async-signal-safe handlers that store the signal's number.
#include "engine/CancelSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnCancelSignal(int signo) {
    g_signal = signo;
}

} // namespace

void InstallCancelSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnCancelSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int CancelSignalReceived() {
    return int(g_signal);
}

int CancelSignalExitCode() {
    const int s = CancelSignalReceived();
    return s ? 128 + s : 0;
}

void ResetCancelSignal() {
    g_signal = 0;
}
