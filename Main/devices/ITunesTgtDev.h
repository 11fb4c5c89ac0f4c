// The iPod and iPhone targets' common part: MPEG-4 video or M4A audio into the iTunes folder
// (My Videos + "/iTunes"), then each finished file handed to the media library and the player
// synchronised, on a worker so the window and the queue go on meanwhile. Without the library the
// user is told where the files are.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/M4ATargetHandler.h"
#include "handlers/MPEG4TargetHandler.h"

#include <memory>
#include <string>

class LibraryHandOff;

class CITunesTgtDev : public CTargetDevice {
public:
    explicit CITunesTgtDev(CQuenlixDoc* doc);
    ~CITunesTgtDev() override;

    void OnAppNotify(UINT code, LPARAM param) override;
    HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CSourceDevice* source, CTranscodeTask* task) override;
    std::vector<std::string> GetOutputFolders() const override { return {m_strFolder}; }
    // Files still on their way into the library.
    bool HasBackgroundWork() const override;

    // Empty when there is no video folder; the transfer is then refused.
    std::string GetDeviceFolder() const { return m_strFolder; }
    CMPEG4TargetHandler& GetVideoHandler() { return *m_pVideoHandler; }
    // Tests: another folder than My Videos/iTunes (created when missing).
    void SetDeviceFolder(const std::string& folder);

    // Hands one finished file to the library in the background; what went wrong is shown on the
    // user-interface thread afterwards.
    void AddToITunes(const std::string& path);
    // Tests: blocks until every file handed over went through the library.
    void WaitForLibrary();

protected:
    void SelectVideoProfile(int index);

private:
    std::unique_ptr<CMPEG4TargetHandler> m_pVideoHandler;
    std::unique_ptr<CM4ATargetHandler> m_pAudioHandler;
    CTargetHandler* m_pChosen = nullptr; // of the task being prepared
    std::string m_strFolder;
    std::unique_ptr<LibraryHandOff> m_pHandOff;
};
