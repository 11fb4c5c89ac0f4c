// CCurveCtrl: the curve editor control over the curve model; owner drawing lends the off-screen
// canvas to the host by number for the duration of the event.
#pragma once

#include "activex/Control.h"
#include "classes/ReplayState.h"
#include "curve/CurveModel.h"

inline constexpr CLSID CLSID_CurveCtrl = MakeGuid("AF4FCB63-4A35-4BB8-9C34-75A6750161A3");

class CCurveCtrl : public ax::CControl, public IReplayState, private controls::curve::CurveEvents {
public:
    CCurveCtrl();
    static const ax::ClassDesc& Class();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return CControl::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return CControl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CControl::Release(); }
    std::string StateText() override;

    void Mouse(const ax::MouseEvent& e) override;
    bool KeyDown(ax::Key key, unsigned modifiers) override;
    void Focus(bool gained) override;
    bool WantsArrowKeys() const override { return true; }
    ax::CursorShape Cursor(ui::Point at) const override;

    controls::curve::CurveModel m_curve;
    bool m_bRoundPoints = true, m_bNumberedPoints = true, m_bOwnerDrawCurve = false;
    short m_nMinPointCount = 1, m_nMaxPointCount = 32767;
    COLORREF m_clrCurve, m_clrGrid, m_clrFrameFill, m_clrFrameBorder, m_clrNormalPoint, m_clrNormalPointText,
        m_clrActivePoint, m_clrActivePointText, m_clrFocusedPoint, m_clrFocusedPointText;
    bool m_bFocus = false;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnDraw(QPainter& painter, const ui::Rect& bounds) override;

private:
    void PointMoved(short index, float x, float y) override;
    void PointDeleted(short index) override;
    void PointAdded(short index, float x, float y) override;
    void FocusChanged(short index) override;
};
