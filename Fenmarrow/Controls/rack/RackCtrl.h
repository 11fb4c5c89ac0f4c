// CRackCtrl: the mixer rack beside the multitrack view. It stacks one strip page per track, made
// by its buddy (the multitrack view's IRackBuddy), as child windows of its own window, each as
// high as its track's row, and moves them with the buddy's vertical scroll so that every strip
// stays beside its track.
#pragma once

#include "activex/Control.h"
#include "activex/PropertyPage.h"
#include "classes/ReplayState.h"
#include "rack/RackBuddy.h"

#include <vector>

inline constexpr CLSID CLSID_RackCtrl = MakeGuid("5A072368-F991-4CDA-B6F3-B9399CE71D24");

class CRackCtrl : public ax::CControl, public IReplayState {
public:
    CRackCtrl();
    ~CRackCtrl() override;
    static const ax::ClassDesc& Class();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return CControl::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return CControl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CControl::Release(); }

    // Only while the rack holds no pages: takes the buddy and builds the pages.
    HRESULT SetBuddy(IUnknown* buddy);
    // Removes every page, then builds them again from the buddy.
    HRESULT UpdateRack();
    // Moves every page to follow the buddy's scroll offset.
    HRESULT ScrollUpdate();

    struct Strip {
        ComPtr<IPropertyPage> page; // null when the track's page could not be made
        RECT rect;                  // in the rack's pixels
    };
    const std::vector<Strip>& Strips() const { return m_strips; }
    // The strips keep their tops and take the new width.
    void SetSize(int width, int height) override;
    // Per strip "strip I TOP BOTTOM " and the page's own state.
    std::string StateText() override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnDraw(QPainter& painter, const ui::Rect& bounds) override;

private:
    void Build();
    void RemovePages();

    ComPtr<IRackBuddy> m_buddy;
    std::vector<Strip> m_strips;
};
