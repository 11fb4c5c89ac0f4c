// The update check at start-up: while General/"UpdateCheck" is not 0 and General/"UpdateServer"
// holds an address, a worker asks the server for its description; a newer build for the
// program's language opens the update dialog over the main window, and a server that cannot be
// reached gets the "No se ha podido ..." message. An empty address makes no request at all. The
// description and the setup must be signed with the maker's key, which is built into the
// program (update/TrustedKey.h); a key in the user's settings is never used.
#pragma once

#include "update/HttpFetch.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDescription.h"
#include "update/UpdateDownload.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <thread>

class QDialog;
class QWidget;

namespace registry {
class ProfileSettings;
}

struct StartupUpdateSettings {
    bool check = true;          // General/"UpdateCheck" not 0
    std::string server;         // General/"UpdateServer", empty by default
};

StartupUpdateSettings ReadStartupUpdateSettings(const registry::ProfileSettings& profile);

// Owned by the main window's thread. Start runs the check on a worker; its result comes back
// through a queued call on this object's thread. The destructor waits for the worker, which
// the transfer's timeouts bound.
class CStartupUpdate : public QObject {
public:
    struct Options {
        int runningBuild = 0;
        std::string language;                    // the program's language code
        update::FetchLimits limits{10, 30, 1 << 20, {}};
        update::UpdateDownload::Options download; // publicKeyPem is the built-in key
    };

    explicit CStartupUpdate(QWidget* owner, QObject* parent = nullptr);
    ~CStartupUpdate() override;

    // False when nothing is checked: the check is off or no server is set.
    bool Start(const StartupUpdateSettings& settings, Options options);
    bool Finished() const { return m_finished; }
    update::UpdateCheckResult Result() const { return m_result; }
    // The dialog or message shown for the result, while it is open.
    QDialog* Shown() const { return m_shown.data(); }

private:
    void Deliver(update::UpdateCheckResult result, const update::UpdateOffer& offer);

    QWidget* m_owner;
    std::thread m_worker;
    Options m_options;
    bool m_finished = false;
    update::UpdateCheckResult m_result = update::UpdateCheckResult::NotNewer;
    QPointer<QDialog> m_shown;
};
