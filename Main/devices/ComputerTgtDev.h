// The computer as a target: converted files in a folder of the computer, in any of the ten
// formats, with the chosen handler's current profile.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/TargetHandlerList.h"

#include <memory>
#include <string>
#include <vector>

class CComputerTgtDev : public CTargetDevice {
public:
    explicit CComputerTgtDev(CQuenlixDoc* doc);
    ~CComputerTgtDev() override;

    HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CSourceDevice* source, CTranscodeTask* task) override;
    std::vector<std::string> GetOutputFolders() const override { return {m_strFolder}; }

    void GetFormatNames(std::vector<std::string>& names) const;
    // The format by its number in the handler list; out of range leaves no current handler.
    void SelectFormat(int index);
    CTargetHandler* GetCurrentHandler() const { return m_pCurrentHandler; }
    CTargetHandler* GetHandler(int index) const;
    // The folder the output goes to (the page's list shows it); My Videos to begin with.
    const std::string& GetFolderPath() const { return m_strFolder; }
    void SetFolderPath(const std::string& folder) { m_strFolder = folder; }

private:
    std::unique_ptr<TargetHandlerList> m_pHandlers;
    CTargetHandler* m_pCurrentHandler = nullptr;
    std::string m_strFolder;
};
