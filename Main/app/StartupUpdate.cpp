// The update check at start-up.
#include "StartupUpdate.h"

#include "ui/UpdateDlg.h"

#include "engine/StringTable.h"
#include "registry/ProfileSettings.h"
#include "update/TrustedKey.h"

#include <QMessageBox>
#include <QMetaObject>

StartupUpdateSettings ReadStartupUpdateSettings(const registry::ProfileSettings& profile) {
    StartupUpdateSettings s;
    s.check = profile.GetProfileInt("General", "UpdateCheck", 1) != 0;
    s.server = profile.GetProfileString("General", "UpdateServer", "");
    return s;
}

CStartupUpdate::CStartupUpdate(QWidget* owner, QObject* parent) : QObject(parent), m_owner(owner) {}

CStartupUpdate::~CStartupUpdate() {
    if (m_worker.joinable())
        m_worker.join();
    if (m_shown)
        delete m_shown.data();
}

bool CStartupUpdate::Start(const StartupUpdateSettings& settings, Options options) {
    if (!settings.check || settings.server.empty() || m_worker.joinable())
        return false;
    m_options = std::move(options);
    m_options.download.publicKeyPem = update::TrustedPublicKey();
    const std::string key = m_options.download.publicKeyPem;
    const std::string server = settings.server;
    const int build = m_options.runningBuild;
    const std::string language = m_options.language;
    const update::FetchLimits limits = m_options.limits;
    m_worker = std::thread([this, server, build, language, key, limits] {
        update::UpdateOffer offer;
        const update::UpdateCheckResult result =
            update::CheckForUpdate(server, build, language, key, &offer, nullptr, limits);
        // Queued to this object's thread; the destructor joins before the object goes, and a
        // call still queued then is dropped with the object.
        QMetaObject::invokeMethod(this, [this, result, offer] { Deliver(result, offer); }, Qt::QueuedConnection);
    });
    return true;
}

void CStartupUpdate::Deliver(update::UpdateCheckResult result, const update::UpdateOffer& offer) {
    if (m_worker.joinable())
        m_worker.join();
    m_finished = true;
    m_result = result;
    if (result == update::UpdateCheckResult::Newer) {
        auto* dlg = new CUpdateDlg(offer, m_options.download, m_owner);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        m_shown = dlg;
        dlg->open();
    } else if (result == update::UpdateCheckResult::ConnectionFailed) {
        auto* box = new QMessageBox(QMessageBox::Information, QString::fromStdString(GetAppName()),
                                    QString::fromStdString(ReplaceAppName(update::kNoConnectionText)), QMessageBox::Ok,
                                    m_owner);
        box->setAttribute(Qt::WA_DeleteOnClose);
        m_shown = box;
        box->open();
    }
}
