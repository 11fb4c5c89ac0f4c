// Video DVD source device.
#include "devices/VideoDVDSrcDev.h"

#include "devices/DvdPositions.h"
#include "devices/DvdTitleGraph.h"

#include "dvd/DvdStrings.h"

#include "engine/DeviceIds.h"
#include "engine/OutputName.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "discfiles/DiscFiles.h"
#include "mediagraph/GraphInterfaces.h"

#include <algorithm>

CVideoDVDSrcDev::CVideoDVDSrcDev(CQuenlixDoc* doc, std::unique_ptr<discfiles::IOpticalDriveList> drives)
    : CSourceDevice(doc), m_driveList(drives ? std::move(drives) : discfiles::CreateSystemDriveList()) {
    m_strName = LoadStringText(198);
    m_nIcon = 353;
    m_guid = DEVICEID_VIDEODVD_SOURCE;
    ScanDrives();
}

CVideoDVDSrcDev::~CVideoDVDSrcDev() {
    m_titles.Clear();
}

void CVideoDVDSrcDev::ScanDrives() {
    m_drives = ScanDvdDrives(*m_driveList, ReadEmulatedDrivesSetting());
    for (const auto& added : m_added)
        if (std::none_of(m_drives.begin(), m_drives.end(),
                         [&](const DvdDriveEntry& e) { return e.discId == added.discId; }))
            m_drives.push_back(MakeEmulatedDriveEntry(added.discId));
}

void CVideoDVDSrcDev::SelectDriveById(const std::string& discId) {
    for (std::size_t i = 0; i < m_drives.size(); ++i)
        if (m_drives[i].discId == discId) {
            m_nSelectedDrive = int(i);
            return;
        }
    m_added.push_back(MakeEmulatedDriveEntry(discId));
    m_drives.push_back(m_added.back());
    m_nSelectedDrive = int(m_drives.size() - 1);
}

const DvdDriveEntry* CVideoDVDSrcDev::GetSelectedEntry() const {
    if (m_nSelectedDrive < 0 || std::size_t(m_nSelectedDrive) >= m_drives.size())
        return nullptr;
    return &m_drives[std::size_t(m_nSelectedDrive)];
}

bool CVideoDVDSrcDev::ReadTitleSets() {
    const DvdDriveEntry* entry = GetSelectedEntry();
    if (!entry)
        return false;
    CWaitCursor wait;
    m_titles.Clear();
    m_strDiscFolder = discfiles::JoinDiscPath(entry->discId, "VIDEO_TS");
    // No disc, an audio CD or a data disc: the lists stay empty.
    if (auto disc = discfiles::OpenDisc(entry->discId))
        dvd::CDvdNavReader::ReadTitleSets(*disc, m_titles);
    return true;
}

dvd::CTitleInfo* CVideoDVDSrcDev::GetTitle(int index) const {
    if (index < 0 || std::size_t(index) >= m_titles.titles.size())
        return nullptr;
    return m_titles.titles[std::size_t(index)].get();
}

std::vector<int> CVideoDVDSrcDev::CheckedTitles(bool clear) {
    std::vector<int> indexes;
    if (auto* checks = dynamic_cast<IDvdTitleChecks*>(m_pPage.get())) {
        indexes = checks->CollectCheckedTitles();
        if (clear)
            checks->ClearTitleChecks();
    } else {
        indexes = m_checked;
        if (clear)
            m_checked.clear();
    }
    std::erase_if(indexes, [&](int i) { return !GetTitle(i); });
    return indexes;
}

std::string CVideoDVDSrcDev::MakeTaskName(const std::string& label, int index) {
    // A disc label may hold a slash or control characters; the name becomes a file name.
    return MakeSafeFileName(FormatText(dvd::kStrTaskName.text, {MakeSafeFileName(label), std::to_string(index + 1)}));
}

bool CVideoDVDSrcDev::CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>*) {
    const std::vector<int> indexes = CheckedTitles(true);
    std::string label;
    if (const DvdDriveEntry* entry = GetSelectedEntry()) {
        label = entry->label;
        if (auto disc = discfiles::OpenDisc(entry->discId); disc && !disc->Label().empty())
            label = disc->Label();
    }
    for (int index : indexes) {
        const dvd::CTitleInfo* title = GetTitle(index);
        taskList.push_back(std::make_unique<CTranscodeTask>(this, target, MakeTaskName(label, index),
                                                            title->GetDescriptor(), false));
    }
    return true;
}

double CVideoDVDSrcDev::GetSelectedDuration() {
    double total = 0;
    for (int index : CheckedTitles(false))
        total += double(GetTitle(index)->duration);
    return total;
}

HRESULT CVideoDVDSrcDev::BuildVideoGraph(CTargetDevice*, CTranscodeTask* task) {
    if (!task)
        return E_POINTER;
    const dvd::CTitleInfo title(task->GetSourcePath());
    IGraphBuilder* graph = task->GetGraph();
    ComPtr<IPin> videoIn, audioIn;
    if (!graph || FAILED(task->GetVideoInputPin(&videoIn)) || FAILED(task->GetAudioInputPin(&audioIn)) || !videoIn ||
        !audioIn)
        return E_FAIL;
    ComPtr<IPin> videoOut, audioOut;
    HRESULT hr = BuildTitleGraph(graph, title, videoOut, audioOut, task);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = graph->Connect(audioOut, audioIn)))
        return hr;
    return graph->Connect(videoOut, videoIn);
}

HRESULT CVideoDVDSrcDev::CompleteGraph(CTargetDevice*, CTranscodeTask* task) {
    IGraphBuilder* graph = task ? task->GetGraph() : nullptr;
    if (!graph)
        return E_FAIL;
    const dvd::CTitleInfo title(task->GetSourcePath());
    const DvdPositions positions = ResolveDvdPositions(title.startPosition, title.stopPosition, TitleLengthUnits(title));
    if (positions.start < 0 && positions.stop < 0)
        return S_OK;
    // The positions are set while the graph is still stopped, so the run starts at them.
    LONGLONG current = positions.start < 0 ? 0 : positions.start;
    LONGLONG stop = positions.stop;
    const DWORD stopFlags = stop < 0 ? AM_SEEKING_NoPositioning : AM_SEEKING_AbsolutePositioning;
    // The demultiplexer itself: the target's writers do not all pass seeking upstream.
    if (auto demux = FindDvdDemultiplexer(graph)) {
        ComPtr<IPin> video;
        if (SUCCEEDED(FindOutputPinByIdPrefix(demux, u"Video", video)))
            if (auto seeking = video.As<IMediaSeeking>())
                seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop, stopFlags);
    }
    return S_OK;
}
