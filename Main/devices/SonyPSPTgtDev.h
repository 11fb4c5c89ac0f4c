// The handheld console as a target: MPEG-4 video (its own profile) into the console's "VIDEO"
// folder and WAV audio into its "MUSIC" folder. Available while a console is found; a transfer
// to a console that went away fails at its start.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/MPEG4TargetHandler.h"
#include "handlers/WaveTargetHandler.h"

#include <memory>
#include <string>

class CSonyPSPTgtDev : public CTargetDevice {
public:
    explicit CSonyPSPTgtDev(CQuenlixDoc* doc);
    ~CSonyPSPTgtDev() override;

    bool IsAvailable() override { return m_bConnected; }
    void OnAppNotify(UINT code, LPARAM param) override;
    HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CSourceDevice* source, CTranscodeTask* task) override;
    std::vector<std::string> GetOutputFolders() const override { return {m_strVideoFolder, m_strMusicFolder}; }

    std::string GetDeviceFolder() const { return m_strVideoFolder; }
    std::string GetMusicFolder() const { return m_strMusicFolder; }
    CMPEG4TargetHandler& GetVideoHandler() { return *m_pVideoHandler; }
    void Scan();

private:
    std::unique_ptr<CMPEG4TargetHandler> m_pVideoHandler;
    std::unique_ptr<CWaveTargetHandler> m_pAudioHandler;
    CTargetHandler* m_pChosen = nullptr; // of the task being prepared
    std::string m_strVideoFolder;
    std::string m_strMusicFolder;
    bool m_bConnected = false;
};
