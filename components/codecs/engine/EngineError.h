// The HRESULTs the codec engine returns and the mapping of FFmpeg's error codes onto them.
#pragma once

#include "core/HResult.h"

#include <string>

namespace codecs {

// The stream is of a kind this component does not handle (the media graph's "unsupported stream").
inline constexpr HRESULT kErrUnsupportedStream = HRESULT(0x80040265u);
// The offered format (size, rate, channel count) cannot be taken ("type not accepted").
inline constexpr HRESULT kErrTypeNotAccepted = HRESULT(0x8004022Au);
// The file's contents are damaged or cut short ("invalid file format").
inline constexpr HRESULT kErrInvalidFileFormat = HRESULT(0x8004022Fu);
// Used before Open or after a fatal error.
inline constexpr HRESULT kErrNotOpen = E_UNEXPECTED;

// FFmpeg's negative error code as an HRESULT: disk full, access denied, out of memory, damaged
// data and end of file (S_FALSE) keep their meaning; anything else is E_FAIL.
HRESULT HResultFromAv(int averror);
// FFmpeg's text for an error code, for logs and test output.
std::string AvErrorText(int averror);

} // namespace codecs
