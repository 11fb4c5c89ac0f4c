// Status codes of the authoring library: the numbers posted with WM_BD_STATUS / BD_MSG_STATUS and
// the texts of their log lines. Every step posts its own number; this is the one index of them.
#pragma once

#include <cstdint>
#include <string>

namespace oltaric {

// The messages posted to the job's window (all with PostMessage).
constexpr std::uint32_t WM_BD_PROGRESS = 0x0400 + 1; // lParam: progress of the current step
constexpr std::uint32_t BD_MSG_PROGRESS = 301;
constexpr std::uint32_t WM_BD_STATUS = 0x0400 + 2; // wParam: status code
constexpr std::uint32_t BD_MSG_STATUS = 302;
constexpr std::uint32_t WM_BD_COMPLETE = 0x0400 + 5; // wParam: 0 after authoring, 1000 at the end
constexpr std::uint32_t BD_MSG_COMPLETE = 305;
constexpr std::uint32_t kCompleteAuthored = 0;
constexpr std::uint32_t kCompleteJob = 1000;

// Codes this library's job control uses by name.
enum StatusCode : std::int32_t {
    kAuthoringStarts = 1001,
    kIndexStarts = 1011,
    kIndexComplete = 1015,
    kMovieObjectStarts = 1021,
    kMovieObjectComplete = 1025,
    kClipInfoStarts = 1031,
    kClipInfoComplete = 1035,
    kIndexExtensionAdded = 1047,
    kScriptCallBegun = 1800,
    kCannotLoadClassObject = 1954,
    kJobAlreadyRunning = 1956, // no text: a job was refused because another one runs
    kScriptNotReadable = 1958,
    kScriptError = 1960,
    kFolderTreeFailed = 1980,
    kSourceVerificationFails = 1999,
    kImageSelected = 8001,
    kImageNotSelected = 8002,
    kImageUdf250 = 8011,
    kImageBuilt = 8015,
    kProcessFails = 8800,
    kTerminatedByUser = 8900,
    kAuthoringCompleted = 9000,
};

// The log text of a code, or nullptr when the code is posted without a log line (or unknown).
// 8800 has two texts: this returns the one after a failed authoring sequence ("Process fails ").
const char* StatusText(std::int32_t code);

// The text of 8800 after a failed image build ("Process fails", no trailing space).
const char* ImageProcessFailsText();

// "\t<text> - Code <code>\r\n", the layout of every status line of the log.
std::string FormatStatusLine(std::int32_t code, const char* text);

} // namespace oltaric
