// The platform's execution-state request and power-off call over the process's power manager.
#pragma once

#include "core/Types.h"

#include <chrono>

using EXECUTION_STATE = DWORD;
constexpr EXECUTION_STATE ES_SYSTEM_REQUIRED = 0x00000001;
constexpr EXECUTION_STATE ES_DISPLAY_REQUIRED = 0x00000002;
constexpr EXECUTION_STATE ES_AWAYMODE_REQUIRED = 0x00000040;
constexpr EXECUTION_STATE ES_CONTINUOUS = 0x80000000;

constexpr UINT EWX_LOGOFF = 0x0;
constexpr UINT EWX_SHUTDOWN = 0x1;
constexpr UINT EWX_REBOOT = 0x2;
constexpr UINT EWX_FORCE = 0x4;
constexpr UINT EWX_POWEROFF = 0x8;

// ES_SYSTEM_REQUIRED (or ES_DISPLAY_REQUIRED) alone resets the idle timer once: the system is kept
// awake for one lease (a minute) after the last such call. With ES_CONTINUOUS the request holds
// until a call with ES_CONTINUOUS alone clears it. Returns the previous continuous state, or 0
// when the system's sleep block could not be taken.
EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags);

// EWX_POWEROFF (EWX_FORCE allowed) asks the power manager to power off; TRUE when it accepted.
// Other actions are not supported here and return FALSE.
BOOL ExitWindowsEx(UINT flags, DWORD reason);

namespace sys {

// How long one non-continuous request keeps the system awake; for tests.
void SetAwakeLease(std::chrono::milliseconds lease);

// Whether a sleep block is currently held on behalf of execution-state requests.
bool AwakeHeld();

} // namespace sys
