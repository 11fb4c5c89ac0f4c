// CDrennetApp: the player's start-up: the path made absolute before anything else (the current
// folder is never changed), the decoder check, the frame, the clip list of the program's own
// folder, and the file given on the command line played at once. Launched with a file, the
// program ends when playback ends, with status 1 when the file could not be played.
// Test hooks: DRENNET_FRAME_LOG=FILE writes one line per presented picture ("<time> <steady>",
// seconds: the picture's position in the file and the steady clock when it was shown);
// DRENNET_SCREENSHOT=FILE saves a picture of the window after its first paint (launched with a
// file, after the first picture of the clip).
#pragma once

#include "CommandLine.h"

#include "core/Types.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

class CMainFrame;

class CDrennetApp {
public:
    CDrennetApp();
    ~CDrennetApp();

    // False when the program has to end at once (its exit status is ExitCode()).
    bool InitInstance(const drennet::CommandLine& commandLine);
    int ExitCode() const { return m_exitCode; }
    CMainFrame* Frame() const { return m_pFrame.get(); }

    // FFmpeg offers the H.264 and AAC decoders and the MP4 demultiplexer.
    static bool EnsureDecoders();

private:
    void StartFrameLog();
    void ScheduleScreenshot(bool afterFirstPicture);
    void TakeScreenshot();
    // A picture was presented (streaming thread).
    void OnPresented(REFERENCE_TIME time);

    std::unique_ptr<CMainFrame> m_pFrame;
    int m_exitCode = 0;
    bool m_bLaunchedWithFile = false;
    std::FILE* m_frameLog = nullptr;
    std::mutex m_frameLogLock;
    QString m_screenshot;
    std::atomic<bool> m_screenshotPending{false};
};
