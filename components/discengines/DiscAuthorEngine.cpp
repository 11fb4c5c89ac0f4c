// The DVD and Blu-ray engines' jobs.
#include "DiscAuthorEngine.h"

#include "BluRayAuthoring.h"
#include "BluRayMenu.h"
#include "DiscMedia.h"
#include "DvdAuthoring.h"
#include "MenuRenderer.h"
#include "EngineText.h"
#include "ToolProcess.h"
#include "VideoImage.h"

#include <algorithm>


namespace discengines {
HRESULT DiscAuthorCore::StartJob(std::string status, EngineJob::JobFn job) {
    return slots.Job().Start(std::move(status), std::move(job)) ? S_OK : kEngineBusy;
}

HRESULT DiscAuthorCore::EraseDisc(BSTR drive) {
    const Burner burner = DescribeDrive(core::BstrToUtf8(drive));
    return StartJob(text::Erasing(), [burner](JobControl& job) { return EraseMedium(burner, job); });
}

HRESULT DiscAuthorCore::IsDiscNotEmpty(BSTR drive, VARIANT_BOOL* notEmpty) {
    if (!notEmpty)
        return E_POINTER;
    if (slots.Job().Running())
        return kEngineBusy;
    *notEmpty = discengines::IsDiscNotEmpty(core::BstrToUtf8(drive)) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT DiscAuthorCore::SetVideoSystem(int system) {
    std::lock_guard<std::mutex> guard(lock_);
    videoSystem_ = system;
    return S_OK;
}

HRESULT DiscAuthorCore::SetVolumeName(BSTR name) {
    std::lock_guard<std::mutex> guard(lock_);
    volumeName_ = core::BstrToUtf8(name);
    return S_OK;
}

HRESULT DiscAuthorCore::AddTitle(BSTR file) {
    std::lock_guard<std::mutex> guard(lock_);
    titles_.push_back(core::BstrToUtf8(file));
    return S_OK;
}

HRESULT DiscAuthorCore::ClearTitles() {
    std::lock_guard<std::mutex> guard(lock_);
    titles_.clear();
    return S_OK;
}

template <typename Request> Request DiscAuthorCore::MakeRequest(BSTR burnFolder, BSTR driveOrImage, VARIANT_BOOL image) {
    Request request;
    request.burnFolder = core::BstrToUtf8(burnFolder);
    request.target = core::BstrToUtf8(driveOrImage);
    request.image = image != VARIANT_FALSE;
    std::lock_guard<std::mutex> guard(lock_);
    request.ntsc = videoSystem_ == 1;
    request.volume = volumeName_;
    request.titles = titles_;
    request.menu = menu_;
    return request;
}

HRESULT DiscAuthorCore::Start(BSTR burnFolder, BSTR driveOrImage, VARIANT_BOOL image) {
    if (!dvd_) {
        const auto request = MakeRequest<BluRayJob>(burnFolder, driveOrImage, image);
        return StartJob(text::Checking(), [request](JobControl& job) { return AuthorBluRay(request, job); });
    }
    const auto request = MakeRequest<DvdJob>(burnFolder, driveOrImage, image);
    return StartJob(text::Checking(), [request](JobControl& job) { return AuthorDvd(request, job); });
}

HRESULT DiscAuthorCore::SetBackgroundImage(BSTR path) {
    std::lock_guard<std::mutex> guard(lock_);
    menu_.backgroundImage = core::BstrToUtf8(path);
    return S_OK;
}

HRESULT DiscAuthorCore::SetBackgroundColor(COLORREF color) {
    std::lock_guard<std::mutex> guard(lock_);
    menu_.backgroundColor = color & 0xFFFFFF;
    return S_OK;
}

namespace {
MenuFont FontOf(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color) {
    MenuFont font;
    font.face = core::BstrToUtf8(face);
    font.bold = bold != VARIANT_FALSE;
    font.italic = italic != VARIANT_FALSE;
    font.size = std::clamp(size, 1, 400);
    font.color = color & 0xFFFFFF;
    return font;
}
} // namespace

HRESULT DiscAuthorCore::SetHeadingFont(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color) {
    std::lock_guard<std::mutex> guard(lock_);
    menu_.heading = FontOf(face, bold, italic, size, color);
    return S_OK;
}

HRESULT DiscAuthorCore::SetEntryFont(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color) {
    std::lock_guard<std::mutex> guard(lock_);
    menu_.entry = FontOf(face, bold, italic, size, color);
    return S_OK;
}

HRESULT DiscAuthorCore::RenderPreview(IStream* picture) {
    if (!picture)
        return E_POINTER;
    if (!CanDrawText())
        return E_UNEXPECTED;
    MenuDesign design;
    std::string heading;
    std::vector<std::string> entries;
    bool ntsc = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        design = menu_;
        heading = volumeName_;
        for (const std::string& title : titles_)
            entries.push_back(TitleEntryName(title));
        ntsc = videoSystem_ == 1;
    }
    const RenderedMenu menu = dvd_ ? RenderMenu(design, heading, entries, DvdFrameSize(ntsc))
                                   : RenderMenu(BluRayDesign(design), heading, entries, BluRayFrameSize());
    const std::vector<std::uint8_t> png = EncodePng(menu.picture);
    if (png.empty())
        return E_FAIL;
    ULONG written = 0;
    return picture->Write(png.data(), ULONG(png.size()), &written);
}

HRESULT DiscAuthorCore::BurnImage(BSTR isoFile, BSTR drive) {
    const std::string iso = core::BstrToUtf8(isoFile);
    const Burner burner = DescribeDrive(core::BstrToUtf8(drive));
    return StartJob(text::Writing(), [iso, burner](JobControl& job) { return WriteDataImage(iso, burner, job); });
}

HRESULT DiscAuthorCore::BurnFolder(BSTR folder, BSTR drive) {
    const std::string path = core::BstrToUtf8(folder);
    const Burner burner = DescribeDrive(core::BstrToUtf8(drive));
    std::string volume;
    {
        std::lock_guard<std::mutex> guard(lock_);
        volume = volumeName_;
    }
    return StartJob(text::Imaging(),
                    [path, volume, burner](JobControl& job) { return BurnVideoFolder(path, volume, burner, job); });
}

} // namespace discengines
