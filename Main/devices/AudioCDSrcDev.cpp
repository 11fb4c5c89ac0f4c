// Audio CD source: drives, tracks, tasks and the CDDA reader's graph.
#include "devices/AudioCDSrcDev.h"

#include "devices/AudioCdText.h"

#include "engine/DeviceIds.h"
#include "engine/GraphHelpers.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"

#include "DriveCatalog.h"
#include "discfiles/OpticalDrives.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/Uuids.h"

#include "core/Text.h"

CAudioCDSrcDev::CAudioCDSrcDev(CQuenlixDoc* doc, std::shared_ptr<discfiles::IOpticalDriveList> drives)
    : CSourceDevice(doc), m_pDriveList(std::move(drives)) {
    m_strName = LoadStringText(229);
    m_nIcon = 352;
    m_guid = DEVICEID_AUDIOCD_SOURCE;
    if (!m_pDriveList)
        m_pDriveList = std::make_shared<discfiles::SystemOpticalDriveList>();
    ScanDrives();
}

CAudioCDSrcDev::~CAudioCDSrcDev() {
    // The page clears its hooks on this device when it goes, so it goes while the device is whole.
    SetPage(nullptr);
}

void CAudioCDSrcDev::ScanDrives() {
    m_drives.clear();
    auto add = [this](const std::string& id) {
        const CdDiscContents disc = ReadCdDisc(id);
        m_drives.push_back({id, CdDriveText(id, disc.readable, disc.title)});
    };
    for (const discfiles::OpticalDrive& drive : m_pDriveList->Scan())
        add(drive.id);
    // The CD image burner's drives read like discs (the real drives came from the list above).
    for (const discengines::Burner& burner : discengines::ListEmulatedBurners())
        if (burner.kind == discengines::DriveKind::Cue)
            add(burner.id);
}

bool CAudioCDSrcDev::SelectDrive(const std::string& id) {
    if (!discengines::IsDriveIdentifier(id) && id.rfind("/", 0) != 0)
        return false;
    for (std::size_t i = 0; i < m_drives.size(); ++i)
        if (m_drives[i].id == id) {
            m_nCurrentDrive = int(i);
            return true;
        }
    const CdDiscContents disc = ReadCdDisc(id);
    m_drives.push_back({id, CdDriveText(id, disc.readable, disc.title)});
    m_nCurrentDrive = int(m_drives.size() - 1);
    return true;
}

std::string CAudioCDSrcDev::GetCurrentDrive() const {
    if (m_nCurrentDrive < 0 || std::size_t(m_nCurrentDrive) >= m_drives.size())
        return {};
    return m_drives[std::size_t(m_nCurrentDrive)].id;
}

bool CAudioCDSrcDev::ReadTracks() {
    m_tracks.clear();
    m_entries.clear();
    const CdDiscContents disc = ReadCdDisc(GetCurrentDrive());
    if (!disc.readable)
        return false;
    for (const CdDiscTrack& track : disc.tracks) {
        if (!track.audio)
            continue; // a mixed CD's data track
        m_entries.push_back(track);
        m_tracks.push_back(CdTrackText(track.index + 1, track.frames));
    }
    return true;
}

std::string CAudioCDSrcDev::GetTrackSourcePath(int row) const {
    if (row < 0 || std::size_t(row) >= m_entries.size())
        return {};
    return CdTrackSourcePath(GetCurrentDrive(), m_entries[std::size_t(row)].index);
}

bool CAudioCDSrcDev::CheckTrackNumbers(const std::vector<int>& numbers) {
    std::vector<int> rows;
    for (int number : numbers) {
        int found = -1;
        for (std::size_t row = 0; row < m_entries.size(); ++row)
            if (m_entries[row].index + 1 == number)
                found = int(row);
        if (found < 0)
            return false;
        rows.push_back(found);
    }
    m_checked = std::move(rows);
    return true;
}

double CAudioCDSrcDev::GetSelectedDuration() {
    const CdDiscContents disc = ReadCdDisc(GetCurrentDrive());
    double seconds = 0;
    for (const CdDiscTrack& track : disc.tracks)
        if (track.audio)
            seconds += double(track.frames / 75);
    return seconds;
}

bool CAudioCDSrcDev::CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>*) {
    const std::vector<int> rows = checkedRows ? checkedRows() : m_checked;
    for (int row : rows) {
        if (row < 0 || std::size_t(row) >= m_entries.size())
            continue;
        const int index = m_entries[std::size_t(row)].index;
        taskList.push_back(std::make_unique<CTranscodeTask>(this, target, CdTaskName(index + 1),
                                                            GetTrackSourcePath(row), true));
    }
    return true;
}

HRESULT CAudioCDSrcDev::BuildAudioGraph(CTargetDevice*, CTranscodeTask* task) {
    if (!task)
        return E_POINTER;
    ComPtr<IPin> audioIn;
    if (FAILED(task->GetAudioInputPin(&audioIn)) || !audioIn)
        return E_FAIL;
    IGraphBuilder* graph = task->GetGraph();
    if (!graph)
        return E_FAIL;
    std::string drive;
    int index = 0;
    if (!ParseCdTrackSourcePath(task->GetSourcePath(), drive, index))
        return E_INVALIDARG;
    ComPtr<IBaseFilter> reader;
    HRESULT hr = CreateFilter(CLSID_CDDASourceFilter, reader);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = graph->AddFilter(reader, u"CDDA Source")))
        return hr;
    auto source = reader.As<ICDDASource>();
    if (!source)
        return E_FAIL;
    const std::u16string device = core::Utf8ToUtf16(CdReaderDevice(drive));
    if (FAILED(hr = source->SetDrive(device.c_str())) || FAILED(hr = source->SetTrack(static_cast<unsigned short>(index))))
        return hr;
    ComPtr<IPin> out;
    if (FAILED(hr = GetPinByMajorType(reader, PINDIR_OUTPUT, MEDIATYPE_Audio, &out)))
        return hr;
    if (auto seeking = out.As<IMediaSeeking>())
        task->SetSeeking(seeking);
    return graph->Connect(out, audioIn);
}
