// Screenshots of the main window and its target pages, one after another on timers.
#include "Screenshots.h"

#include "engine/DeviceIds.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "engine/SourceDevice.h"
#include "engine/TargetDevice.h"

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
};

// Selects page `next` (or ends after the last), waits for its list to fill, saves it.
void ShootPage(QWidget& window, CQuenlixDoc& doc, QString base, std::size_t next) {
    if (next >= std::size(kPages)) {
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
