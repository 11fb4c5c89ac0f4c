// The audio CD as a target: every transfer becomes a CD-compatible WAV file (44.1 kHz profile of
// the WAV handler) in the burn folder; the page lists them as the CD's tracks and burns them
// through the audio CD engine. A target whose engine could not be created stays listed and keeps
// accepting transfers; its page reports the missing component on Burn.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/WaveTargetHandler.h"

#include "core/ComPtr.h"

#include <functional>
#include <string>
#include <vector>

struct IAudioCdBurner;

class CAudioCDTgtDev : public CTargetDevice {
public:
    explicit CAudioCDTgtDev(CQuenlixDoc* doc);
    ~CAudioCDTgtDev() override;

    HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CSourceDevice* source, CTranscodeTask* task) override;
    bool GetTitles(std::list<std::unique_ptr<CDeviceTitle>>& titles) override;
    std::vector<std::string> GetOutputFolders() const override { return {m_strBurnFolder}; }

    const std::string& GetBurnFolder() const { return m_strBurnFolder; }
    // Null when the engine could not be created.
    IAudioCdBurner* GetEngine() const { return m_pEngine.Get(); }
    // The track files in the page's list order; without a page, the folder's WAV files by name.
    std::function<std::vector<std::string>()> trackFiles;
    std::vector<std::string> GetTrackFiles() const;

private:
    std::string m_strBurnFolder;
    CWaveTargetHandler m_handler;
    ComPtr<IAudioCdBurner> m_pEngine;
};
