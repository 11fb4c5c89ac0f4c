// Why a transfer failed, as the error box's second line: the file concerned and the system's
// reason in the program's language (no space left, read-only or missing folder, a damaged or
// non-media source, a missing component, a source without sound).
#pragma once

#include "core/HResult.h"

#include <string>

// What the result code itself says, or an empty text when it says nothing particular.
std::string FailureReasonText(HRESULT hr);

// "FILE: reason" for a failed transfer from source to output: the code first, then what the
// output's folder (missing, read-only, full) and the source (missing, unreadable) show, and at
// last a source that could not be read as media. Call it before the partial output is deleted.
std::string DescribeTransferFailure(HRESULT hr, const std::string& source, const std::string& output);

// The reasons the task gives itself.
std::string NoAudioReason();
std::string UnreadableOutputReason();
