// CExButton: a framed button with picture and label in one of two colour sets, or a bare picture
// button that swaps between a normal and a pushed picture; fires FireClick when clicked.
#pragma once

#include "activex/Control.h"

#include "AlphaBitmap.h"

#include <string>

inline constexpr CLSID CLSID_ExButton = MakeGuid("0D8D0468-C062-4703-B328-BC809EDFB79F");

class CExButton : public ax::CControl {
public:
    CExButton();
    static const ax::ClassDesc& Class();

    COLORREF m_clrBackColor = 0;
    ComPtr<IPicture> m_pPicture;
    ComPtr<IPicture> m_pNormalState, m_pHooverState, m_pPushedState;
    std::string m_strLabelText;
    uint32_t m_nMode = 0;
    bool m_bEnabled = true;
    int16_t m_nColorSet = 0;

    bool m_bPressed = false;
    bool m_bTracking = false;

    void Mouse(const ax::MouseEvent& e) override;

    static constexpr DISPID kFireClick = 1;

protected:
    void OnDraw(QPainter& p, const ui::Rect& bounds) override;
    void OnStockChanged(DISPID id) override;

private:
    CAlphaBitmap m_bitmap; // the bitmap of the picture being drawn, loaded when set and at every paint
};
