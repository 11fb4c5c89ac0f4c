// What the video DVD and Blu-ray targets share: an MPEG-2 handler writing into the target's burn
// folder, the disc engine (IDiscAuthor, may be null when it could not be created), the titles and
// volume name that the page supplies, and handing them to the engine.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/MPEG2TargetHandler.h"

#include "IDiscEngines.h"
#include "core/ComPtr.h"

#include <functional>
#include <string>
#include <vector>

class CVideoDiscTgtDev : public CTargetDevice {
public:
    // `burnFolderName` under the per-user application data folder; the engine of `engineClass`.
    CVideoDiscTgtDev(CQuenlixDoc* doc, const std::string& burnFolderName, const CLSID& engineClass, const IID& engineIid);
    ~CVideoDiscTgtDev() override;

    HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CSourceDevice* source, CTranscodeTask* task) override;
    std::string GetVolumeName() override;
    bool GetTitles(std::list<std::unique_ptr<CDeviceTitle>>& titles) override;

    const std::string& GetBurnFolder() const { return m_strBurnFolder; }
    std::vector<std::string> GetOutputFolders() const override { return {m_strBurnFolder}; }
    IDiscAuthor* GetEngine() const { return m_pEngine.Get(); }
    CMPEG2TargetHandler& Handler() { return m_handler; }

    // The page's title files in list order (without a page: the folder's .mpeg files, oldest
    // first) and its volume name (without a page: string 103).
    std::function<std::vector<std::string>()> titleFiles;
    std::function<std::string()> volumeName;
    std::vector<std::string> GetTitleFiles() const;

    // ClearTitles, SetVolumeName, SetVideoSystem, AddTitle per title in list order.
    void SendTitlesToEngine();

protected:
    // Chooses the handler's profile for the task about to be prepared.
    virtual void ChooseProfile(CTranscodeTask* task) = 0;

    std::string m_strBurnFolder;
    CMPEG2TargetHandler m_handler;
    ComPtr<IDiscAuthor> m_pEngine;
};
