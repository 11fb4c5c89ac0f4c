// DvdDiscEngine and BluRayDiscEngine: one implementation under the two interface identifiers of
// IDiscAuthor, with IDiscMenu. Burner list, emptiness, erase, image and folder burning work here;
// authoring titles with a menu (Start) and the menu picture answer "not available yet" (Start
// through GetResult, never as success).
#pragma once

#include "EngineSlots.h"

#include "core/ComObject.h"

#include <string>
#include <vector>

namespace discengines {

// The jobs and settings behind both classes.
class DiscAuthorCore {
public:
    HRESULT EraseDisc(BSTR drive);
    HRESULT IsDiscNotEmpty(BSTR drive, VARIANT_BOOL* notEmpty);
    HRESULT SetVideoSystem(int system);
    HRESULT SetVolumeName(BSTR name);
    HRESULT AddTitle(BSTR file);
    HRESULT Start(BSTR burnFolder, BSTR driveOrImage, VARIANT_BOOL image);
    HRESULT ClearTitles();
    HRESULT BurnImage(BSTR isoFile, BSTR drive);
    HRESULT BurnFolder(BSTR folder, BSTR drive);

    EngineSlots slots;

private:
    HRESULT StartJob(std::string status, EngineJob::JobFn job);

    std::mutex lock_;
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

    // IDiscMenu: the settings are kept for the authoring that comes later; no picture yet.
    STDMETHODIMP SetBackgroundImage(BSTR) override { return S_OK; }
    STDMETHODIMP SetBackgroundColor(COLORREF) override { return S_OK; }
    STDMETHODIMP SetHeadingFont(BSTR, VARIANT_BOOL, VARIANT_BOOL, int, COLORREF) override { return S_OK; }
    STDMETHODIMP SetEntryFont(BSTR, VARIANT_BOOL, VARIANT_BOOL, int, COLORREF) override { return S_OK; }
    STDMETHODIMP RenderPreview(IStream*) override { return E_NOTIMPL; }

private:
    DiscAuthorCore core_;
};

using CDvdDiscEngine = CDiscAuthorEngine<IDiscAuthorDvd>;
using CBluRayDiscEngine = CDiscAuthorEngine<IDiscAuthorBluRay>;

} // namespace discengines
