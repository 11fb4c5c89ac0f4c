// The games console as a target: MPEG-4 video with its own profile into a folder of the
// computer that the user picks (My Videos at first). The folder is kept in the program's
// profile under the device's name ("TargetDirectory"), read at construction and written back
// when the device goes away.
#pragma once

#include "engine/TargetDevice.h"

#include "handlers/MPEG4TargetHandler.h"

#include <memory>
#include <string>

class CSonyPS3TgtDev : public CTargetDevice {
public:
    explicit CSonyPS3TgtDev(CQuenlixDoc* doc);
    ~CSonyPS3TgtDev() override;

    HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CSourceDevice* source, CTranscodeTask* task) override;
    std::vector<std::string> GetOutputFolders() const override { return {m_strFolder}; }

    CMPEG4TargetHandler& GetHandler() { return *m_pHandler; }
    // Empty for a place without a folder, which refuses the transfer.
    const std::string& GetFolderPath() const { return m_strFolder; }
    void SetFolderPath(const std::string& folder) { m_strFolder = folder; }

private:
    std::unique_ptr<CMPEG4TargetHandler> m_pHandler;
    std::string m_strFolder;
};
