// SIGINT and SIGTERM as the user's Cancel: the handler only notes the signal; the queue's next
// step stops the running task (its partial files are deleted) and drops the queued ones, and the
// program then ends with the signal's status (128 + number: 130, 143).
#pragma once

// Installs the handlers (idempotent).
void InstallCancelSignals();
// The signal received since the start (or the last reset), or 0.
int CancelSignalReceived();
// 128 + the signal's number, or 0 without a signal.
int CancelSignalExitCode();
// Forgets a received signal (for tests).
void ResetCancelSignal();
