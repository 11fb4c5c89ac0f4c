// The reasons behind status codes: a step that refuses or fails with a code whose text says only
// that it failed ("Process fails", "Source verification fails", a playlist's missing clip) also
// leaves one sentence naming the file, the element or the system's error. The reason is queued
// before its code is posted, so a caller that takes the reason of each code as it reads the
// messages gets the one that belongs to that message. Only the newest reasons are kept.
#pragma once

#include <cstdint>
#include <string>

namespace oltaric {

void PushStatusReason(std::int32_t code, std::string reason);
// The oldest queued reason of `code`, removed from the queue; empty when there is none.
std::string TakeStatusReason(std::int32_t code);
void ClearStatusReasons();

// The first error status of the running job ("[ERR] ... - Code NNNN"), the reason given for a
// job that fails after it; ClearStatusReasons forgets it.
void NoteErrorStatus(std::int32_t code, const char* text);
std::string FirstErrorStatus();

// "<what> <path>: <the system's text of errno value err>".
std::string SystemReason(const std::string& what, const std::string& path, int err);

} // namespace oltaric
