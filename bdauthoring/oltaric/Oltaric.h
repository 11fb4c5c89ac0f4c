/* Oltaric: the exported functions of the Blu-ray authoring library. A caller hands over a filled
 * AuthoringJob or the path of an XML authoring script together with a message target, and one
 * worker thread builds the BDMV folder, reporting by posted messages (WM_BD_STATUS 1026 / 302,
 * WM_BD_PROGRESS 1025 / 301, WM_BD_COMPLETE 1029 / 305) and LogFile.txt in the output folder. */
#pragma once

#include "AuthoringJob.h"
#include "messages/Messages.h"

#include <cstdint>

#define OLTARIC_EXPORT __attribute__((visibility("default")))

extern "C" {

/* Asks the running job to stop at its next poll; the job then reports 8900. */
OLTARIC_EXPORT void fuAbort(void);
OLTARIC_EXPORT void fuAbort_BD(void);
/* Starts the worker on a caller-owned record (left unchanged until the job's final status);
 * returns an opaque handle of the worker thread, or null when the job was refused (1956). */
OLTARIC_EXPORT void* fuAuthor(oltaric::AuthoringJob* job);
/* Reads the script on the caller's thread, then starts the worker on the library's record. */
OLTARIC_EXPORT void fuAuthor_Script(HWND window, const char* scriptPath);
OLTARIC_EXPORT void fuAuthor_Script_BD(HWND window, const char* scriptPath);
/* Builds the UDF image of a folder authored before. */
OLTARIC_EXPORT void* fuImage(oltaric::AuthoringJob* job);
OLTARIC_EXPORT void fuImage_Script_BD(void* unused1, void* unused2);
/* Always 0. */
OLTARIC_EXPORT std::int32_t fuStatus(void);
/* The reason behind the oldest status `code` not asked about yet (the file, element or system
 * error a refusal or failure comes from), copied NUL-terminated into `buffer` and removed;
 * returns its length, 0 when that code left no reason. Call it as each status is read. */
OLTARIC_EXPORT std::int32_t fuStatusReason(std::int32_t code, char* buffer, std::uint32_t size);
}
