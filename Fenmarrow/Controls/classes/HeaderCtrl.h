// CHeaderCtrl: a title bar of a fixed picture, a stretched band and a centred title.
#pragma once

#include "activex/Control.h"

#include <string>

inline constexpr CLSID CLSID_HeaderCtrl = MakeGuid("34DBD017-7B9D-42C2-B514-D4B01E137DC5");

class CHeaderCtrl : public ax::CControl {
public:
    CHeaderCtrl();
    static const ax::ClassDesc& Class();

    std::string m_strHeaderTitle;

protected:
    void OnDraw(QPainter& p, const ui::Rect& bounds) override;
};
