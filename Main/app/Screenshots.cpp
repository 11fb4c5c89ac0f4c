// Screenshots of the main window and its target pages, one after another on timers.
#include "Screenshots.h"

#include "BurnProgressDlg.h"
#include "DevicePageWnd.h"
#include "MenuDesignerDlg.h"

#include "engine/DeviceIds.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "devices/VideoDVDTgtDev.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

struct Page {
    const char* name;
    GUID device;
};

const Page kPages[] = {
    {"phone", DEVICEID_CELLPHONE_TARGET},
    {"ipod", DEVICEID_IPOD_TARGET},
    {"handheld", DEVICEID_HANDHELD_TARGET},
    {"console", DEVICEID_CONSOLE_TARGET},
    {"audiocd-target", DEVICEID_AUDIOCD_TARGET},
    {"dvd-target", DEVICEID_VIDEODVD_TARGET},
};

// Pictures that are not a selectable target: the audio CD source's page by itself, and the burn
// progress dialog over a job half done. `base` ends in "-main" for the program's window.
void ShootExtras(CQuenlixDoc& doc, const QString& base) {
    if (CBaseDevice* source = doc.FindDeviceByGuid(DEVICEID_AUDIOCD_SOURCE))
        if (auto* page = dynamic_cast<CDevicePageWnd*>(source->GetPage())) {
            page->resize(328, 448);
            page->OnFirstShow();
            page->grab().save(base + QStringLiteral("-audiocd-source.png"));
        }
    QString dialogs = base;
    if (dialogs.endsWith(QStringLiteral("-main")))
        dialogs.chop(5);
    discengines::EngineJobSlots half{[](float* t, float* c, BSTR* s, VARIANT_BOOL* d) {
                                         *t = 0.5f;
                                         *c = 0.25f;
                                         *s = core::AllocBstrUtf8("Grabando...");
                                         *d = VARIANT_FALSE;
                                         return S_OK;
                                     },
                                     [](VARIANT_BOOL* f, BSTR* m) {
                                         *f = VARIANT_FALSE;
                                         *m = nullptr;
                                         return S_OK;
                                     },
                                     [] { return S_OK; }};
    // The menu designer over the DVD target's titles and engine.
    if (auto* dvd = dynamic_cast<CVideoDVDTgtDev*>(doc.FindDeviceByGuid(DEVICEID_VIDEODVD_TARGET)); dvd && dvd->GetEngine()) {
        dvd->SendTitlesToEngine();
        ComPtr<IDiscMenu> menu;
        dvd->GetEngine()->QueryInterface(IID_IDiscMenu, menu.GetVoidAddress());
        CMenuDesignerDlg designer(menu.Get(), nullptr);
        designer.resize(900, 420);
        designer.grab().save(dialogs + QStringLiteral("-menu-designer.png"));
    }
    CBurnProgressDlg progress(half);
    progress.OnTimer();
    progress.adjustSize();
    progress.grab().save(dialogs + QStringLiteral("-burn-progress.png"));
}

// Selects page `next` (or ends after the last), waits for its list to fill, saves it.
void ShootPage(QWidget& window, CQuenlixDoc& doc, QString base, std::size_t next) {
    if (next >= std::size(kPages)) {
        ShootExtras(doc, base);
        QApplication::quit();
        return;
    }
    doc.Notify(NOTIFY_SELECT_TARGET, LPARAM(&kPages[next].device));
    QTimer::singleShot(1500, &window, [&window, &doc, base, next] {
        window.grab().save(base + QLatin1Char('-') + QLatin1String(kPages[next].name) + QStringLiteral(".png"));
        ShootPage(window, doc, base, next + 1);
    });
}

} // namespace

void ScheduleScreenshots(QWidget& window, CQuenlixDoc& doc) {
    const char* path = std::getenv("SARVODAN_SCREENSHOT");
    if (!path || !*path)
        return;
    const QString file = QString::fromLocal8Bit(path);
    const char* pages = std::getenv("SARVODAN_SCREENSHOT_PAGES");
    const bool allPages = pages && QByteArray(pages) == "1";
    QTimer::singleShot(2000, &window, [&window, &doc, file, allPages] {
        window.grab().save(file);
        if (!allPages) {
            QApplication::quit();
            return;
        }
        QString base = file;
        if (base.endsWith(QStringLiteral(".png")))
            base.chop(4);
        ShootPage(window, doc, base, 0);
    });
}
