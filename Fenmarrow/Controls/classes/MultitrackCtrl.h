// CMultitrackCtrl: the multitrack view control. The view state and gestures live in
// MultitrackView and GestureRouter; this class answers IMultitrackCtrl and IRackBuddy by
// vtable, is a sink of the timeline's notifications, paints rows, clip pictures and the
// cursor, and takes dragged file paths.
#pragma once

#include "activex/Control.h"
#include "classes/ReplayState.h"
#include "classes/ScrollBarPair.h"
#include "multitrack/FileDrag.h"
#include "multitrack/GestureRouter.h"
#include "multitrack/SelectionTarget.h"
#include "rack/RackBuddy.h"

#include <QTimer>

#include <memory>

inline constexpr CLSID CLSID_MultitrackCtrl = MakeGuid("124C6523-1D39-428F-BF84-11C67DC72226");

class CMultitrackCtrl : public ax::CControl, public ICoreNotifySink, public IReplayState, public IFileDragTarget,
                        public IRackBuddy, public IMultitrackSelection {
public:
    CMultitrackCtrl();
    ~CMultitrackCtrl() override;
    static const ax::ClassDesc& Class();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return CControl::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return CControl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CControl::Release(); }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { return CControl::GetTypeInfoCount(n); }
    STDMETHODIMP GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return CControl::GetTypeInfo(i, l, t); }
    STDMETHODIMP GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
        return CControl::GetIDsOfNames(r, n, c, l, d);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e, UINT* a) override {
        return CControl::Invoke(id, r, l, f, p, v, e, a);
    }
    STDMETHODIMP FireCoreNotification(long id, IUnknown* punk) override;
    std::string StateText() override;
    // IRackBuddy
    STDMETHODIMP GetStripCount(long* count) override;
    STDMETHODIMP CreateStripPage(long strip, IPropertyPage** page) override;
    STDMETHODIMP GetStripHeight(long strip, long* height) override;
    STDMETHODIMP GetScrollOffset(long* offset) override;
    HRESULT SetSelection(const ULONGLONG* handles, long count) override;
    long OnFileDrag(unsigned wParam, int x, int y, const FileDragBlock& block) override;

    HRESULT Attach(IUnknown* content);
    HRESULT Detach(IUnknown** content);

    void SetHost(ax::ControlHost* host) override;
    void SetSize(int width, int height) override;
    void Mouse(const ax::MouseEvent& e) override;
    void Wheel(int delta) override;
    bool KeyDown(ax::Key key, unsigned modifiers) override;
    void Focus(bool gained) override;
    ax::CursorShape Cursor(ui::Point at) const override;

    controls::multitrack::MultitrackView m_view;
    controls::multitrack::GestureRouter m_router{m_view};
    // The scroll bars (ids 100 and 101) in the host's window, where it has one.
    controls::ScrollBarPair m_bars;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnDraw(QPainter& painter, const ui::Rect& bounds) override;

private:
    std::unique_ptr<QTimer> m_blink; // timer 102: the cursor blinks every 400 ms while focused
};
