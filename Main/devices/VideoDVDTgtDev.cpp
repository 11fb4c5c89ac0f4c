// Video DVD target: burn folder, capacity check, profile and the start of a burn.
#include "devices/VideoDVDTgtDev.h"

#include "devices/DiscHelpers.h"

#include "engine/DeviceIds.h"
#include "engine/QuenlixDoc.h"
#include "engine/SourceDevice.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"
#include "handlers/VideoSystem.h"

#include "EngineClient.h"
#include "core/Automation.h"

#include <chrono>
#include <filesystem>

std::string LowerBitrateQuestionText() {
    return "No hay suficiente espacio libre en el soporte de destino. ¿Desea reducir el bitrate del vídeo?";
}
std::string NoFreeSpaceText() { return "No hay suficiente espacio libre en el soporte de destino."; }
std::string DiscNotEmptyQuestionText() {
    return "El disco insertado no está vacío. ¿Desea borrar el contenido del disco?";
}

CVideoDVDTgtDev::CVideoDVDTgtDev(CQuenlixDoc* doc)
    : CVideoDiscTgtDev(doc, "DVD Video Burning", CLSID_DvdDiscEngine, IID_IDiscAuthorDvd) {
    m_strName = LoadStringText(198);
    m_nIcon = 353;
    m_guid = DEVICEID_VIDEODVD_TARGET;
    SelectVideoSystemProfile();
}

CVideoDVDTgtDev::~CVideoDVDTgtDev() {
    // The page clears its hooks on this device when it goes, so it goes while the device is whole.
    SetPage(nullptr);
}

void CVideoDVDTgtDev::SelectVideoSystemProfile() {
    if (IsNtscVideoSystem() && m_handler.GetProfileCount() > 2)
        m_handler.SelectProfile(2);
    else if (m_handler.GetProfileCount() > 1)
        m_handler.SelectProfile(1);
}

std::int64_t CVideoDVDTgtDev::GetExistingSize() const { return GetFilesSize(m_strBurnFolder, "mpeg"); }

void CVideoDVDTgtDev::TrackQueuedTasks() {
    std::map<const ITask*, int> still;
    const std::vector<ITask*> queued = m_pDoc ? m_pDoc->QueuedTasks() : std::vector<ITask*>{};
    for (ITask* t : queued) {
        auto* task = dynamic_cast<CTranscodeTask*>(t);
        if (!task || task->GetTarget() != this)
            continue;
        auto known = m_taskAllotment.find(t);
        if (known != m_taskAllotment.end())
            still[t] = known->second;
        else if (!m_allotments.empty())
            still[t] = m_allotments.rbegin()->first; // queued after the latest check
    }
    m_taskAllotment = std::move(still);
    for (auto it = m_allotments.begin(); it != m_allotments.end();) {
        bool live = false;
        for (const auto& [task, allotment] : m_taskAllotment)
            live = live || allotment == it->first;
        it = live ? std::next(it) : m_allotments.erase(it);
    }
}

std::int64_t CVideoDVDTgtDev::GetQueuedEstimate() {
    TrackQueuedTasks();
    std::int64_t total = 0;
    for (const auto& [id, allotment] : m_allotments)
        total += allotment.estimate;
    return total;
}

bool CVideoDVDTgtDev::CheckTransfer(CSourceDevice* source) {
    SelectVideoSystemProfile();
    const double seconds = source ? source->GetSelectedDuration() : 0.0;
    const int video = int(m_handler.m_video.bitrate);
    const int audio = int(m_handler.m_audio.bitrate);
    const std::int64_t queued = GetQueuedEstimate();
    const CapacityDecision d = DecideCapacity(seconds, video, audio, GetExistingSize(), queued, GetCapacity());
    Allotment allotment{WithMuxMargin(d.estimate), video};
    switch (d.kind) {
    case CapacityDecision::Fits:
        break;
    case CapacityDecision::NoRoom:
        UI().MessageBox(NoFreeSpaceText(), MessageIcon::Error);
        return false;
    case CapacityDecision::LowerRate:
        if (!askOkCancel || !askOkCancel(LowerBitrateQuestionText()))
            return false;
        m_handler.m_video.bitrate = d.newVideoKbit;
        allotment = {WithMuxMargin(TransferEstimate(seconds, d.newVideoKbit, audio)), d.newVideoKbit};
        break;
    }
    m_allotments[m_nNextAllotment++] = allotment;
    return true;
}

void CVideoDVDTgtDev::ChooseProfile(CTranscodeTask* task) {
    int rate = 0;
    if (auto known = m_taskAllotment.find(task); known != m_taskAllotment.end()) {
        if (auto a = m_allotments.find(known->second); a != m_allotments.end())
            rate = a->second.videoKbit;
    } else if (!m_allotments.empty()) {
        rate = m_allotments.rbegin()->second.videoKbit;
    }
    // The rate decided when the task was queued, whatever later checks selected.
    SelectVideoSystemProfile();
    if (rate > 0)
        m_handler.m_video.bitrate = rate;
    TrackQueuedTasks();
}

bool CVideoDVDTgtDev::StartBurn(const std::string& target, bool image) {
    if (!m_pEngine)
        return false;
    DeleteFilesInFolder(m_strBurnFolder + "/VIDEO_TS");
    DeleteFilesInFolder(m_strBurnFolder + "/AUDIO_TS");
    const core::Bstr text = core::Bstr::FromUtf8(target);
    VARIANT_BOOL notEmpty = VARIANT_FALSE;
    if (SUCCEEDED(m_pEngine->IsDiscNotEmpty(text.Get(), &notEmpty)) && notEmpty && askYesNo &&
        askYesNo(DiscNotEmptyQuestionText()) && SUCCEEDED(m_pEngine->EraseDisc(text.Get()))) {
        CWaitCursor wait;
        discengines::WaitForJobEnd(m_pEngine.Get(), std::chrono::milliseconds(100));
    }
    SendTitlesToEngine();
    return SUCCEEDED(m_pEngine->Start(core::Bstr::FromUtf8(m_strBurnFolder).Get(), text.Get(),
                                      image ? VARIANT_TRUE : VARIANT_FALSE));
}
