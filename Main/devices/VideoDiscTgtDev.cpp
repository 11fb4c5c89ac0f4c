// The shared part of the video disc targets.
#include "devices/VideoDiscTgtDev.h"

#include "devices/DiscHelpers.h"
#include "devices/FileOutput.h"

#include "engine/DeviceTitle.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "handlers/VideoSystem.h"

#include "com/Com.h"
#include "core/Automation.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

CVideoDiscTgtDev::CVideoDiscTgtDev(CQuenlixDoc* doc, const std::string& burnFolderName, const CLSID& engineClass,
                                   const IID& engineIid)
    : CTargetDevice(doc) {
    m_strBurnFolder = MakeBurnFolder(burnFolderName);
    if (FAILED(CoCreateInstance(engineClass, nullptr, CLSCTX_ALL, engineIid, m_pEngine.GetVoidAddress())))
        m_pEngine = nullptr;
}

CVideoDiscTgtDev::~CVideoDiscTgtDev() = default;

HRESULT CVideoDiscTgtDev::PrepareTarget(CSourceDevice*, CTranscodeTask* task) {
    if (!task)
        return E_FAIL;
    ChooseProfile(task);
    return PrepareFileOutput(&m_handler, m_strBurnFolder, task);
}

HRESULT CVideoDiscTgtDev::CompleteGraph(CSourceDevice*, CTranscodeTask* task) {
    return CompleteFileOutput(&m_handler, task);
}

std::string CVideoDiscTgtDev::GetVolumeName() { return volumeName ? volumeName() : LoadStringText(103); }

std::vector<std::string> CVideoDiscTgtDev::GetTitleFiles() const {
    if (titleFiles)
        return titleFiles();
    std::vector<std::pair<fs::file_time_type, std::string>> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_strBurnFolder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == m_strTitleExtension)
            files.emplace_back(entry.last_write_time(ec), entry.path().string());
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> paths;
    for (auto& f : files)
        paths.push_back(std::move(f.second));
    return paths;
}

bool CVideoDiscTgtDev::GetTitles(std::list<std::unique_ptr<CDeviceTitle>>& titles) {
    for (const std::string& file : GetTitleFiles()) {
        auto title = std::make_unique<CDeviceTitle>();
        std::string name = fs::path(file).filename().string();
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name.erase(dot);
        title->title = name;
        titles.push_back(std::move(title));
    }
    return true;
}

void CVideoDiscTgtDev::SendTitlesToEngine() {
    if (!m_pEngine)
        return;
    m_pEngine->ClearTitles();
    m_pEngine->SetVolumeName(core::Bstr::FromUtf8(GetVolumeName()).Get());
    m_pEngine->SetVideoSystem(IsNtscVideoSystem() ? 1 : 0);
    for (const std::string& file : GetTitleFiles())
        m_pEngine->AddTitle(core::Bstr::FromUtf8(file).Get());
}
