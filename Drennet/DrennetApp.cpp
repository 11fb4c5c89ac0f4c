// The player's application object.
#include "DrennetApp.h"

#include "ChildView.h"
#include "MainFrame.h"
#include "Messages.h"
#include "Strings.h"

#include "StockFilters.h"
#include "StockMedia.h"
#include "com/Com.h"
#include "system/Process.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>

using namespace drennet;

CDrennetApp::CDrennetApp() = default;

CDrennetApp::~CDrennetApp() {
    m_pFrame.reset(); // stops the graph before the log closes
    if (m_frameLog)
        std::fclose(m_frameLog);
}

bool CDrennetApp::EnsureDecoders() {
    return avcodec_find_decoder(AV_CODEC_ID_H264) && avcodec_find_decoder(AV_CODEC_ID_AAC) &&
           av_find_input_format("mp4");
}

void CDrennetApp::StartFrameLog() {
    const char* path = std::getenv("DRENNET_FRAME_LOG");
    if (!path || !*path)
        return;
    m_frameLog = std::fopen(path, "w");
    if (!m_frameLog)
        ShowMessage(nullptr, QStringLiteral("DRENNET_FRAME_LOG: %1").arg(QString::fromLocal8Bit(path)));
}

void CDrennetApp::OnPresented(REFERENCE_TIME time) {
    if (m_frameLog) {
        const double steady =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        std::lock_guard lock(m_frameLogLock);
        std::fprintf(m_frameLog, "%.6f %.6f\n", double(time) / 10'000'000.0, steady);
        std::fflush(m_frameLog);
    }
    if (m_screenshotPending.exchange(false))
        QMetaObject::invokeMethod(m_pFrame.get(), [this] { TakeScreenshot(); }, Qt::QueuedConnection);
}

void CDrennetApp::TakeScreenshot() {
    CMainFrame* frame = m_pFrame.get();
    const QString file = m_screenshot;
    QTimer::singleShot(400, frame, [frame, file] { frame->grab().save(file); });
}

void CDrennetApp::ScheduleScreenshot(bool afterFirstPicture) {
    const char* path = std::getenv("DRENNET_SCREENSHOT");
    if (!path || !*path)
        return;
    m_screenshot = QString::fromLocal8Bit(path);
    if (afterFirstPicture)
        m_screenshotPending = true; // taken once the first picture has been shown
    else
        QTimer::singleShot(100, m_pFrame.get(), [this] { TakeScreenshot(); });
}

bool CDrennetApp::InitInstance(const CommandLine& commandLine) {
    // Before anything else: a relative path names a file of the folder the program started in.
    const std::string file = commandLine.file ? AbsolutePath(*commandLine.file) : std::string();
    m_bLaunchedWithFile = commandLine.file.has_value();
    if (FAILED(CoInitialize(nullptr))) {
        ShowMessage(nullptr, LoadString(IDS_NO_COMPONENTS));
        m_exitCode = 1;
        return false;
    }
    stock::RegisterStockRenderers();
    stock::RegisterStockMediaFilters();
    if (!EnsureDecoders())
        ShowMessage(nullptr, LoadString(IDS_NO_DECODERS));

    m_pFrame = std::make_unique<CMainFrame>();
    CChildView* view = m_pFrame->View();
    view->SetLaunchedWithFile(m_bLaunchedWithFile);
    view->SetFailureHandler([this] {
        if (m_bLaunchedWithFile)
            m_exitCode = 1;
    });
    view->FindClips(sys::ExecutableDir());
    StartFrameLog();
    ScheduleScreenshot(m_bLaunchedWithFile);
    if (m_frameLog || m_screenshotPending)
        view->SetPresentedHook([this](REFERENCE_TIME time) { OnPresented(time); });
    m_pFrame->resize(800, 600);
    m_pFrame->show();
    if (m_bLaunchedWithFile && !view->PlayFile(file))
        return false;
    return true;
}
