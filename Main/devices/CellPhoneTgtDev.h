// The mobile phone as a target: 3GP files in a folder the user picks (normally the video folder
// of a phone connected as a drive), with one of the 3GP profiles. The folder and the profile
// are kept in the program's profile under the device's name ("TargetDirectory",
// "TargetProfile"); the page restores them when it is first shown and stores them when it goes
// away, but only when it was shown, so an unseen page never overwrites them.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/3GPTargetHandler.h"

#include <memory>
#include <string>

class CCellPhoneTgtDev : public CTargetDevice {
public:
    explicit CCellPhoneTgtDev(CQuenlixDoc* doc);
    ~CCellPhoneTgtDev() override;

    HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CSourceDevice* source, CTranscodeTask* task) override;
    // The current folder and the stored one (the page restores it later).
    std::vector<std::string> GetOutputFolders() const override;

    C3GPTargetHandler& GetHandler() { return *m_pHandler; }
    // The folder the page's list shows and the output goes to; empty for a place without a
    // folder, which refuses the transfer.
    const std::string& GetFolderPath() const { return m_strFolder; }
    void SetFolderPath(const std::string& folder) { m_strFolder = folder; }

    // Reads the stored folder (empty: My Videos) and profile; a stored profile outside the list
    // leaves the handler's profile as it is. Returns the folder to show.
    std::string RestoreSettings();
    // Stores the folder and, when it is a valid index, the profile; nothing before RestoreSettings.
    void StoreSettings(const std::string& folder, int profile);

private:
    std::unique_ptr<C3GPTargetHandler> m_pHandler;
    std::string m_strFolder;
    bool m_bRestored = false;
};
