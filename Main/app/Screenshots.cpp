// Screenshots of the main window and its target pages, one after another on timers; with a DVD
// named by SARVODAN_SCREENSHOT_DVD, then the video DVD source page with that disc and the title
// properties dialog showing a picture of its first title; then the slide show page and the
// online page with the search SARVODAN_SCREENSHOT_SEARCH answered.
#include "Screenshots.h"

#include "BurnProgressDlg.h"
#include "CopyDiscDlg.h"
#include "DevicePageWnd.h"
#include "MenuDesignerDlg.h"

#include "QuenlixView.h"
#include "TitlePropertiesDlg.h"
#include "VideoDVDSrcPage.h"
#include "YouTubeSrcPage.h"

#include "devices/VideoDVDSrcDev.h"
#include "engine/DeviceIds.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "engine/SourceDevice.h"
#include "engine/TargetDevice.h"
#include "devices/VideoDVDTgtDev.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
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
    {"bluray", DEVICEID_BLURAY_TARGET},
};

// Pictures that are not a selectable target: the audio CD source's page by itself, the disc copy
// dialog, and the burn progress dialog over a job half done. `base` ends in "-main" for the program's window.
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
    // The disc copy dialog on the DVD source's drives and the DVD target's burners.
    {
        CCopyDiscDlg copy(dynamic_cast<CVideoDVDSrcDev*>(doc.FindDeviceByGuid(DEVICEID_VIDEODVD_SOURCE)),
                          dynamic_cast<CVideoDVDTgtDev*>(doc.FindDeviceByGuid(DEVICEID_VIDEODVD_TARGET)));
        copy.adjustSize();
        copy.grab().save(dialogs + QStringLiteral("-disc-copy.png"));
    }
    CBurnProgressDlg progress(half);
    progress.OnTimer();
    progress.adjustSize();
    progress.grab().save(dialogs + QStringLiteral("-burn-progress.png"));
}

// Waits for the online page's search to be answered (at most ten seconds), saves, ends.
void ShootOnlineWhenDone(QWidget& window, CYouTubeSrcPage* page, QString base, int tries) {
    if (page->Busy() && tries > 0) {
        QTimer::singleShot(200, &window, [&window, page, base, tries] { ShootOnlineWhenDone(window, page, base, tries - 1); });
        return;
    }
    QTimer::singleShot(300, &window, [&window, base] {
        window.grab().save(base + QStringLiteral("-online.png"));
        QApplication::quit();
    });
}

// The slide show source's page, then the online source's page with the search answered.
void ShootSources(QWidget& window, CQuenlixDoc& doc, QString base) {
    auto* view = window.findChild<CQuenlixView*>();
    if (!view) {
        QApplication::quit();
        return;
    }
    view->SourceStrip().SelectById(DEVICEID_SLIDESHOW_SOURCE);
    view->LayoutPages();
    view->update();
    QTimer::singleShot(1500, &window, [&window, &doc, view, base] {
        window.grab().save(base + QStringLiteral("-slideshow.png"));
        CBaseDevice* online = doc.FindDeviceByGuid(DEVICEID_ONLINE_SOURCE);
        auto* page = online ? dynamic_cast<CYouTubeSrcPage*>(online->GetPage()) : nullptr;
        const char* search = std::getenv("SARVODAN_SCREENSHOT_SEARCH");
        if (!page || !search || !*search) {
            QApplication::quit();
            return;
        }
        view->SourceStrip().SelectById(DEVICEID_ONLINE_SOURCE);
        view->LayoutPages();
        view->update();
        page->SearchBox()->setText(QString::fromUtf8(search));
        page->Search();
        ShootOnlineWhenDone(window, page, base, 50);
    });
}

// The DVD source page with the disc, then the dialog of its first title at 2.5 s with its first
// subtitle stream; then the end.
void ShootDvd(QWidget& window, CQuenlixDoc& doc, QString base) {
    const char* disc = std::getenv("SARVODAN_SCREENSHOT_DVD");
    auto* dvd = dynamic_cast<CVideoDVDSrcDev*>(doc.FindDeviceByGuid(DEVICEID_VIDEODVD_SOURCE));
    auto* view = window.findChild<CQuenlixView*>();
    if (!disc || !*disc || !dvd || !view) {
        ShootSources(window, doc, base);
        return;
    }
    dvd->SelectDriveById(disc);
    view->SourceStrip().SelectById(DEVICEID_VIDEODVD_SOURCE);
    view->LayoutPages();
    view->update();
    QTimer::singleShot(1500, &window, [&window, &doc, dvd, base] {
        if (auto* page = dynamic_cast<CVideoDVDSrcPage*>(dvd->GetPage())) {
            page->RefreshDrives();
            page->OnDriveChosen(dvd->GetSelectedDrive());
        }
        QTimer::singleShot(500, &window, [&window, &doc, dvd, base] {
            window.grab().save(base + QStringLiteral("-dvd-source.png"));
            dvd::CTitleInfo* title = dvd->GetTitle(0);
            if (!title) {
                QApplication::quit();
                return;
            }
            title->subtitleIndex = 0;
            auto* dlg = new CTitlePropertiesDlg(&window, title);
            if (!dlg->Initialize()) {
                QApplication::quit();
                return;
            }
            dlg->show();
            dlg->Trackbar()->setValue(208);
            dlg->SeekToTrackbar();
            dlg->MarkStart();
            QTimer::singleShot(1000, &window, [&window, &doc, dlg, base] {
                QString folder = base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
                dlg->grab().save(folder + QStringLiteral("sarvodan-dvd-title-properties.png"));
                dlg->reject();
                ShootSources(window, doc, base);
            });
        });
    });
}

// Selects page `next` (after the last: the extras, then the DVD), waits for its list to fill,
// saves it.
void ShootPage(QWidget& window, CQuenlixDoc& doc, QString base, std::size_t next) {
    if (next >= std::size(kPages)) {
        ShootExtras(doc, base);
        ShootDvd(window, doc, base);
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
    if (const char* media = std::getenv("SARVODAN_SCREENSHOT_TRANSFER"); media && *media) {
        auto* source = dynamic_cast<CSourceDevice*>(doc.FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
        auto* target = dynamic_cast<CTargetDevice*>(doc.FindDeviceByGuid(DEVICEID_COMPUTER_TARGET));
        std::vector<std::string> files = {media};
        if (source && target)
            doc.AddTasks(source, &files, target);
    }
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
