// What the video DVD and Blu-ray targets share: an MPEG-2 handler writing into the target's burn
// folder, the disc engine (IDiscAuthor, may be null when it could not be created), the titles and
// volume name that the page supplies, and handing them to the engine.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/MPEG2TargetHandler.h"

#include "IDiscEngines.h"
#include "core/ComPtr.h"

#include <cstdint>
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

    // The page's title files in list order (without a page: the folder's title files, oldest
    // first) and its volume name (without a page: string 103).
    std::function<std::vector<std::string>()> titleFiles;
    std::function<std::string()> volumeName;
    std::vector<std::string> GetTitleFiles() const;

    // ClearTitles, SetVolumeName, SetVideoSystem, AddTitle per title in list order.
    void SendTitlesToEngine();

    // What the page shows and starts: the disc type (an index of the page's combo) with its
    // capacity, the bytes of the burn folder's transfers, and the start of a burn or image job
    // (false when the engine is missing or refuses the job).
    virtual int GetDiscType() const = 0;
    virtual void SetDiscType(int type) = 0;
    virtual std::int64_t GetCapacity() const = 0;
    virtual std::int64_t GetExistingSize() const = 0;
    virtual bool StartBurn(const std::string& target, bool image) = 0;

protected:
    // Chooses the handler's profile for the task about to be prepared.
    virtual void ChooseProfile(CTranscodeTask* task) = 0;

    std::string m_strBurnFolder;
    std::string m_strTitleExtension = ".mpeg"; // of the files a transfer leaves as the disc's titles
    CMPEG2TargetHandler m_handler;
    ComPtr<IDiscAuthor> m_pEngine;
};
