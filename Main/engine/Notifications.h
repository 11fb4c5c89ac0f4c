// Notification codes the document broadcasts to devices, pages, views and itself.
#pragma once

#include "core/Types.h"

constexpr UINT NOTIFY_TASK_FINISHED = 100;  // param: the finished task (valid during the broadcast)
constexpr UINT NOTIFY_TASK_CANCELLED = 101; // param: 0
constexpr UINT NOTIFY_DEVICE_ARRIVAL = 102; // param: 0
constexpr UINT NOTIFY_DEVICE_REMOVAL = 103; // param: 0
constexpr UINT NOTIFY_SELECT_TARGET = 104;  // param: pointer to a device identifier
constexpr UINT NOTIFY_FILES_CHANGED = 105;  // param: 0
constexpr UINT NOTIFY_TASK_FAILED = 106;    // param: the failed task (valid during the broadcast)
