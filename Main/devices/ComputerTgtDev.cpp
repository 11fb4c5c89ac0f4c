// Computer target device: output name, the handler's two graph steps and the time grabber.
#include "devices/ComputerTgtDev.h"

#include "engine/DeviceIds.h"
#include "engine/GraphHelpers.h"
#include "engine/OutputName.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "system/KnownFolders.h"

CComputerTgtDev::CComputerTgtDev(CQuenlixDoc* doc)
    : CTargetDevice(doc), m_pHandlers(CreateTargetHandlerList()) {
    m_strName = LoadStringText(197);
    m_nIcon = 312;
    m_guid = DEVICEID_COMPUTER_TARGET;
    m_pCurrentHandler = m_pHandlers->front().get();
    if (FAILED(sys::GetKnownFolder(CSIDL_MYVIDEO, m_strFolder)))
        m_strFolder.clear();
}

CComputerTgtDev::~CComputerTgtDev() {
    DeleteTargetHandlerList(std::move(m_pHandlers));
}

void CComputerTgtDev::GetFormatNames(std::vector<std::string>& names) const {
    for (const auto& h : *m_pHandlers)
        names.push_back(h->GetFormatName());
}

CTargetHandler* CComputerTgtDev::GetHandler(int index) const {
    if (index < 0 || index >= int(m_pHandlers->size()))
        return nullptr;
    return (*m_pHandlers)[std::size_t(index)].get();
}

void CComputerTgtDev::SelectFormat(int index) {
    m_pCurrentHandler = GetHandler(index);
}

HRESULT CComputerTgtDev::PrepareTarget(CSourceDevice*, CTranscodeTask* task) {
    if (!m_pCurrentHandler || !task)
        return E_FAIL;
    // A folder without a file-system path would put the output at the root: refused.
    if (m_strFolder.empty())
        return E_FAIL;
    CTargetHandler* handler = m_pCurrentHandler;
    const std::string path =
        MakeOutputFileName(m_strFolder, handler->GetFileExtension(), MakeSafeFileName(task->GetName()),
                           [handler](const std::string& p) { return handler->GetOutputFiles(p); });
    task->SetOutputPath(path);
    task->SetOutputFiles(handler->GetOutputFiles(path));
    IGraphBuilder* graph = task->GetGraph();
    if (!graph)
        return E_FAIL;
    std::string message;
    std::string link;
    if (FAILED(handler->GetMissingComponent(message, link))) {
        UI().ShowMissingComponent(message, link);
        return E_FAIL;
    }
    ComPtr<IPin> video;
    ComPtr<IPin> audio;
    HRESULT hr = handler->Prepare(path, graph, &video, &audio);
    if (FAILED(hr))
        return hr;
    task->SetTargetPins(video, audio);
    return S_OK;
}

HRESULT CComputerTgtDev::CompleteGraph(CSourceDevice*, CTranscodeTask* task) {
    if (!m_pCurrentHandler)
        return E_FAIL;
    HRESULT hr = m_pCurrentHandler->CompleteGraph();
    if (FAILED(hr))
        return hr;
    return InsertTimeGrabber(task);
}
