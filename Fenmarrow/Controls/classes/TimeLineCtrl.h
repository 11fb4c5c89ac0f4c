// CTimeLineCtrl: the time ruler, a horizontal scale over [Begin, End] with labelled major ticks,
// minor ticks and labels in the text of the chosen mode. No events, no mouse behaviour.
#pragma once

#include "activex/Control.h"

#include <cstdint>

inline constexpr CLSID CLSID_TimeLineCtrl = MakeGuid("B2E69094-CDA1-455A-9F0F-F50A22357D4E");

class CTimeLineCtrl : public ax::CControl {
public:
    CTimeLineCtrl();
    static const ax::ClassDesc& Class();

    int64_t m_nBegin = 0;
    int64_t m_nEnd = 441000;
    bool m_bTransparent = false;
    int16_t m_nBeatsPerBar = 4;
    int64_t m_nUnitsPerBeat = 367;
    int64_t m_nUnitsPerSec = 44100;
    int16_t m_nMode = 0;

protected:
    void OnDraw(QPainter& p, const ui::Rect& bounds) override;
};
