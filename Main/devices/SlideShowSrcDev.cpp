// Slide show source device: the list, its file and its times.
#include "devices/SlideShowSrcDev.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"
#include "engine/UserInterface.h"

#include "system/KnownFolders.h"

#include <filesystem>
#include <system_error>

namespace {

// The slide show needs the editing-services timeline to become video.
const char* const kNoTimeline =
    "La presentación no se puede convertir en vídeo: falta el motor de edición de línea de tiempo.";

} // namespace

CSlideShowSrcDev::CSlideShowSrcDev(CQuenlixDoc* doc, std::string filePath)
    : CSourceDevice(doc), m_strFilePath(filePath.empty() ? DefaultFilePath() : std::move(filePath)) {
    m_strName = LoadStringText(289);
    m_nIcon = 387;
    m_guid = DEVICEID_SLIDESHOW_SOURCE;
    LoadSlideShow(m_strFilePath);
}

CSlideShowSrcDev::~CSlideShowSrcDev() {
    // An empty show is written only over a file that was there and was read: a damaged file is
    // kept for its owner rather than replaced by nothing.
    std::error_code ec;
    const bool empty = m_slides.empty() && m_strAudioPath.empty();
    if (!empty || (std::filesystem::exists(m_strFilePath, ec) && !m_bUnreadFile))
        SaveSlideShow(m_strFilePath);
}

std::string CSlideShowSrcDev::DefaultFilePath() {
    char folder[MAX_PATH] = {};
    SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::string(folder) + "/Castrona/SlideShow.xml";
}

void CSlideShowSrcDev::UseFile(const std::string& path) {
    m_strFilePath = path;
    m_slides.clear();
    m_strAudioPath.clear();
    LoadSlideShow(path);
}

bool CSlideShowSrcDev::LoadSlideShow(const std::string& path) {
    SlideShowContent content;
    std::string error;
    std::error_code ec;
    if (!slideshow::ReadSlideShowFile(path, content, &error)) {
        if (path == m_strFilePath)
            m_bUnreadFile = std::filesystem::exists(path, ec);
        if (std::filesystem::exists(path, ec))
            UI().ShowError("No se pudo leer la presentación " + path + ": " + error, false);
        return false;
    }
    if (path == m_strFilePath)
        m_bUnreadFile = false;
    m_slides.clear();
    for (CSlideInfo& slide : content.slides) {
        if (!slide.path.empty() && std::filesystem::is_regular_file(slide.path, ec))
            m_slides.push_back(std::move(slide));
    }
    m_strAudioPath = std::move(content.audioPath);
    return true;
}

bool CSlideShowSrcDev::SaveSlideShow(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    SlideShowContent content{m_slides, m_strAudioPath};
    std::string error;
    if (slideshow::WriteSlideShowFile(path, content, &error))
        return true;
    UI().ShowError("No se pudo guardar la presentación en " + path + ": " + error, false);
    return false;
}

void CSlideShowSrcDev::InsertSlide(int position, CSlideInfo slide) {
    slide.duration = slideshow::ClampDuration(slide.duration);
    const bool names = position >= 0 && std::size_t(position) < m_slides.size();
    m_slides.insert(names ? m_slides.begin() + position + 1 : m_slides.begin(), std::move(slide));
}

void CSlideShowSrcDev::DeleteSlides(const std::set<int>& positions) {
    std::vector<CSlideInfo> kept;
    for (std::size_t i = 0; i < m_slides.size(); ++i)
        if (!positions.count(int(i)))
            kept.push_back(std::move(m_slides[i]));
    m_slides = std::move(kept);
}

std::int64_t CSlideShowSrcDev::SlideUnits(float seconds) {
    return std::int64_t(double(slideshow::ClampDuration(seconds)) * 10000000.0);
}

std::vector<std::pair<std::int64_t, std::int64_t>> CSlideShowSrcDev::SlideTimes() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> times;
    std::int64_t t = 0;
    for (const CSlideInfo& slide : m_slides) {
        const std::int64_t d = SlideUnits(slide.duration);
        times.emplace_back(t, t + d);
        t += d;
    }
    return times;
}

std::int64_t CSlideShowSrcDev::GetTotalLength() const {
    const auto times = SlideTimes();
    return times.empty() ? 0 : times.back().second;
}

double CSlideShowSrcDev::GetSelectedDuration() {
    double seconds = 0;
    for (const CSlideInfo& slide : m_slides)
        seconds += slide.duration;
    return seconds;
}

HRESULT CSlideShowSrcDev::BuildTimeline() {
    return E_NOTIMPL;
}

bool CSlideShowSrcDev::ShowPreview() {
    if (FAILED(BuildTimeline())) {
        UI().ShowError(kNoTimeline, false);
        return false;
    }
    return false;
}

HRESULT CSlideShowSrcDev::BuildVideoGraph(CTargetDevice*, CTranscodeTask*) {
    return E_NOTIMPL;
}

bool CSlideShowSrcDev::CreateTasks(TaskList&, CTargetDevice*, const std::vector<std::string>*) {
    if (m_slides.empty()) {
        UI().ShowError("La presentación no tiene fotos.", false);
        return false;
    }
    if (FAILED(BuildTimeline())) {
        UI().ShowError(kNoTimeline, false);
        return false;
    }
    return false;
}
