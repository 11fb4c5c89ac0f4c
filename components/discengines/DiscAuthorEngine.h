// DvdDiscEngine and BluRayDiscEngine: one implementation under the two interface identifiers of
// IDiscAuthor, with IDiscMenu. Burner list, emptiness, erase, image and folder burning work for
// both; the DVD engine authors its titles with the menu (Start), the Blu-ray engine through the
// authoring library (BluRayAuthoring); both draw the menu's preview (at the disc's frame size).
#pragma once

#include "EngineSlots.h"
#include "MenuDesign.h"

#include "core/ComObject.h"

#include <string>
#include <type_traits>
#include <vector>

namespace discengines {

// The jobs and settings behind both classes.
class DiscAuthorCore {
public:
    explicit DiscAuthorCore(bool dvd) : dvd_(dvd) {}

    HRESULT EraseDisc(BSTR drive);
    HRESULT IsDiscNotEmpty(BSTR drive, VARIANT_BOOL* notEmpty);
    HRESULT SetVideoSystem(int system);
    HRESULT SetVolumeName(BSTR name);
    HRESULT AddTitle(BSTR file);
    HRESULT Start(BSTR burnFolder, BSTR driveOrImage, VARIANT_BOOL image);
    HRESULT ClearTitles();
    HRESULT BurnImage(BSTR isoFile, BSTR drive);
    HRESULT BurnFolder(BSTR folder, BSTR drive);

    HRESULT SetBackgroundImage(BSTR path);
    HRESULT SetBackgroundColor(COLORREF color);
    HRESULT SetHeadingFont(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color);
    HRESULT SetEntryFont(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color);
    HRESULT RenderPreview(IStream* picture);

    EngineSlots slots;

private:
    HRESULT StartJob(std::string status, EngineJob::JobFn job);
    // An authoring request (DvdJob or BluRayJob) of the settings and titles given so far.
    template <typename Request> Request MakeRequest(BSTR burnFolder, BSTR driveOrImage, VARIANT_BOOL image);

    const bool dvd_;
    std::mutex lock_;
    MenuDesign menu_;
    int videoSystem_ = 0;
    std::string volumeName_;
    std::vector<std::string> titles_;
};

template <typename AuthorInterface>
class CDiscAuthorEngine : public core::ComObject<AuthorInterface, IDiscMenu> {
public:
    SUITE_DISC_DISPATCH_IMPL
    SUITE_DISC_JOB_IMPL(core_.slots)
    STDMETHODIMP EraseDisc(BSTR drive) override { return core_.EraseDisc(drive); }
    STDMETHODIMP IsDiscNotEmpty(BSTR drive, VARIANT_BOOL* notEmpty) override {
        return core_.IsDiscNotEmpty(drive, notEmpty);
    }
    STDMETHODIMP SetVideoSystem(int system) override { return core_.SetVideoSystem(system); }
    STDMETHODIMP SetVolumeName(BSTR name) override { return core_.SetVolumeName(name); }
    STDMETHODIMP AddTitle(BSTR file) override { return core_.AddTitle(file); }
    STDMETHODIMP Start(BSTR folder, BSTR drive, VARIANT_BOOL image) override { return core_.Start(folder, drive, image); }
    STDMETHODIMP ClearTitles() override { return core_.ClearTitles(); }
    STDMETHODIMP BurnImage(BSTR iso, BSTR drive) override { return core_.BurnImage(iso, drive); }
    STDMETHODIMP BurnFolder(BSTR folder, BSTR drive) override { return core_.BurnFolder(folder, drive); }

    // IDiscMenu: the settings are kept for the authoring that comes later.
    STDMETHODIMP SetBackgroundImage(BSTR path) override { return core_.SetBackgroundImage(path); }
    STDMETHODIMP SetBackgroundColor(COLORREF color) override { return core_.SetBackgroundColor(color); }
    STDMETHODIMP SetHeadingFont(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color) override {
        return core_.SetHeadingFont(face, bold, italic, size, color);
    }
    STDMETHODIMP SetEntryFont(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color) override {
        return core_.SetEntryFont(face, bold, italic, size, color);
    }
    STDMETHODIMP RenderPreview(IStream* picture) override { return core_.RenderPreview(picture); }

private:
    DiscAuthorCore core_{std::is_same_v<AuthorInterface, IDiscAuthorDvd>};
};

using CDvdDiscEngine = CDiscAuthorEngine<IDiscAuthorDvd>;
using CBluRayDiscEngine = CDiscAuthorEngine<IDiscAuthorBluRay>;

} // namespace discengines
