// Audio CD target: WAV output into the burn folder, the tracks for the cover export.
#include "devices/AudioCDTgtDev.h"

#include "devices/AudioCdText.h"
#include "devices/DiscHelpers.h"

#include "engine/DeviceIds.h"
#include "engine/DeviceTitle.h"
#include "engine/GraphHelpers.h"
#include "engine/OutputName.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"

#include "IDiscEngines.h"
#include "com/Com.h"

#include <algorithm>
#include <filesystem>

CAudioCDTgtDev::CAudioCDTgtDev(CQuenlixDoc* doc) : CTargetDevice(doc) {
    m_strName = LoadStringText(229);
    m_nIcon = 352;
    m_guid = DEVICEID_AUDIOCD_TARGET;
    m_strBurnFolder = MakeBurnFolder("CD Audio Burning");
    if (FAILED(CoCreateInstance(CLSID_CdBurnerEngine, nullptr, CLSCTX_ALL, IID_IAudioCdBurner,
                                m_pEngine.GetVoidAddress())))
        m_pEngine = nullptr;
}

CAudioCDTgtDev::~CAudioCDTgtDev() {
    // The page clears its hooks on this device when it goes, so it goes while the device is whole.
    SetPage(nullptr);
}

HRESULT CAudioCDTgtDev::PrepareTarget(CSourceDevice*, CTranscodeTask* task) {
    if (!task || m_strBurnFolder.empty())
        return E_FAIL;
    const std::string path = MakeOutputFileName(m_strBurnFolder, m_handler.GetFileExtension(),
                                                MakeSafeFileName(task->GetName()),
                                                [this](const std::string& p) { return m_handler.GetOutputFiles(p); });
    task->SetOutputPath(path);
    if (m_handler.GetProfileCount() > 1)
        m_handler.SelectProfile(1);
    // A disc track is stereo whatever the source: mono (or multichannel) sound is mixed to two.
    m_handler.SetExactAudioChannels(2);
    IGraphBuilder* graph = task->GetGraph();
    if (!graph)
        return E_FAIL;
    ComPtr<IPin> video;
    ComPtr<IPin> audio;
    const HRESULT hr = m_handler.Prepare(path, graph, &video, &audio);
    if (FAILED(hr))
        return hr;
    task->SetTargetPins(video, audio);
    return S_OK;
}

HRESULT CAudioCDTgtDev::CompleteGraph(CSourceDevice*, CTranscodeTask* task) {
    const HRESULT hr = m_handler.CompleteGraph();
    if (FAILED(hr))
        return hr;
    return InsertTimeGrabber(task);
}

std::vector<std::string> CAudioCDTgtDev::GetTrackFiles() const {
    if (trackFiles)
        return trackFiles();
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_strBurnFolder, ec))
        if (entry.path().extension() == ".wav")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool CAudioCDTgtDev::GetTitles(std::list<std::unique_ptr<CDeviceTitle>>& titles) {
    for (const std::string& file : GetTrackFiles()) {
        auto title = std::make_unique<CDeviceTitle>();
        title->title = std::filesystem::path(file).stem().string();
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        // A file that cannot be read keeps an empty play time.
        if (!ec)
            title->playTime = CdPlayTime(std::int64_t(size));
        titles.push_back(std::move(title));
    }
    return true;
}
