// The property-page protocol: IPropertyPage, which a page object answers (its site, activation
// as a child window of a parent widget in a rectangle, moving, showing, deactivation, the objects
// it edits), and IPropertyPageSite, which its container answers. Pages are in-process objects.
#pragma once

#include "com/Dispatch.h"

class QWidget;

// What a page says about itself: title (CoTaskMemAlloc'd, freed by the caller) and size in pixels.
struct PROPPAGEINFO {
    ULONG cb = sizeof(PROPPAGEINFO);
    LPOLESTR pszTitle = nullptr;
    SIZE size;
    LPOLESTR pszDocString = nullptr;
    LPOLESTR pszHelpFile = nullptr;
    DWORD dwHelpContext = 0;
};

// Show commands.
constexpr UINT SW_HIDE = 0;
constexpr UINT SW_SHOW = 5;

// Status changes a page reports to its site.
constexpr DWORD PROPPAGESTATUS_DIRTY = 0x1;
constexpr DWORD PROPPAGESTATUS_VALIDATE = 0x2;
constexpr DWORD PROPPAGESTATUS_CLEAN = 0x4;

struct IPropertyPageSite : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B28C-BAB4-101A-B69C-00AA00341D07");
    STDMETHOD(OnStatusChange)(DWORD flags) PURE;
    STDMETHOD(GetLocaleID)(LCID* locale) PURE;
    STDMETHOD(GetPageContainer)(IUnknown** container) PURE;
};
SUITE_DEFINE_IID(IPropertyPageSite);

struct IPropertyPage : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B28D-BAB4-101A-B69C-00AA00341D07");
    // The site (null: the page lets go of it).
    STDMETHOD(SetPageSite)(IPropertyPageSite* site) PURE;
    // Creates the page's window as a child of `parent` over `rect` (parent's pixels), hidden until
    // Show. E_UNEXPECTED when already active, E_POINTER without a parent or rectangle.
    STDMETHOD(Activate)(QWidget* parent, const RECT* rect, BOOL modal) PURE;
    // Destroys the window; S_OK also when the page was not active.
    STDMETHOD(Deactivate)() PURE;
    STDMETHOD(GetPageInfo)(PROPPAGEINFO* info) PURE;
    // The objects the page edits (count 0: none). The page keeps references.
    STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) PURE;
    // SW_SHOW or SW_HIDE; E_UNEXPECTED while not active.
    STDMETHOD(Show)(UINT command) PURE;
    // E_UNEXPECTED while not active.
    STDMETHOD(Move)(const RECT* rect) PURE;
    // S_OK when dirty, S_FALSE when clean.
    STDMETHOD(IsPageDirty)() PURE;
    STDMETHOD(Apply)() PURE;
    STDMETHOD(Help)(LPCOLESTR helpDir) PURE;
};
SUITE_DEFINE_IID(IPropertyPage);
