// A small control for the layer's tests: one member of every kind the maps use, two events.
#pragma once

#include "activex/Properties.h"

#include <QPainter>

namespace axtest {

inline constexpr CLSID CLSID_TestControl = MakeGuid("6A1B2C3D-0001-4000-8000-00000000A001");
inline constexpr IID IID_ITestControl = MakeGuid("6A1B2C3D-0002-4000-8000-00000000A001");
inline constexpr IID DIID_TestEvents = MakeGuid("6A1B2C3D-0003-4000-8000-00000000A001");

class CTestControl : public ax::CControl {
public:
    CTestControl() : CControl(Class()) {}

    int32_t m_nValue = 7;
    int16_t m_nShort = -2;
    bool m_bFlag2 = true;
    bool m_bFlag4 = false;
    int64_t m_nWide = 1LL << 40;
    int16_t m_nCount = 1; // 32 bits in the stream
    int16_t m_nAfter = 99; // the member after it
    std::string m_strName = "abc";
    COLORREF m_clrBack = 0x00102030;
    ComPtr<IPicture> m_pPicture;
    int m_nDraws = 0;

    static const ax::ClassDesc& Class() {
        static const ax::ClassDesc desc = [] {
            using namespace ax;
            using C = CTestControl;
            ClassDesc d;
            d.className = "CTestControl";
            d.clsid = CLSID_TestControl;
            d.progId = "AxTest.TestControl.1";
            d.dualName = "ITestControl";
            d.dualIid = IID_ITestControl;
            d.eventName = "_ITestEvents";
            d.eventIid = DIID_TestEvents;
            d.members.push_back(PropGet("Value", 1, VarType::I4, &C::m_nValue));
            d.members.push_back(PropPut("Value", 1, VarType::I4, &C::m_nValue));
            d.members.push_back(PropGet("Name", 2, VarType::String, &C::m_strName));
            d.members.push_back(PropPut("Name", 2, VarType::String, &C::m_strName));
            d.members.push_back(PropGet("Flag", 3, VarType::Bool, &C::m_bFlag4));
            d.members.push_back(PropPut("Flag", 3, VarType::Bool, &C::m_bFlag4));
            d.members.push_back(PropGet("Short", 4, VarType::I2, &C::m_nShort));
            d.members.push_back(PropPut("Short", 4, VarType::I2, &C::m_nShort));
            Member back{"BackColor", DISPID_BACKCOLOR, MemberKind::Put, VarType::Color, {}, {}, nullptr};
            back.handler = [](CControl& c, std::span<VARIANT> a, VARIANT*) {
                COLORREF v = a[0].ulVal;
                return c.StockPut(DISPID_BACKCOLOR, [&] { static_cast<C&>(c).m_clrBack = v; });
            };
            d.members.push_back(back);
            d.members.push_back(PropGet("BackColor", DISPID_BACKCOLOR, VarType::Color, &C::m_clrBack));
            d.members.push_back(PropGet("Picture", DISPID_PICTURE, VarType::Picture, &C::m_pPicture));
            d.members.push_back(PropPut("Picture", DISPID_PICTURE, VarType::Picture, &C::m_pPicture));
            d.members.push_back(Method("Sum", 9, {{"a", VarType::I4}, {"b", VarType::I2}},
                                       [](CControl&, std::span<VARIANT> a, VARIANT* r) {
                                           if (r)
                                               r->vt = VT_I4, r->lVal = a[0].lVal + a[1].iVal;
                                           return S_OK;
                                       }));
            d.events = {{"Changed", 1, {{"n", VarType::I4}}, ""}, {"Clicked", 2, {}, ""}};
            d.map = {
                Data("Value", VarType::I4, 4, &C::m_nValue),
                Data("Short", VarType::I2, 2, &C::m_nShort),
                Data("Flag2", VarType::Bool, 2, &C::m_bFlag2),
                Data("Flag4", VarType::Bool, 4, &C::m_bFlag4),
                Data("Wide", VarType::I8, 8, &C::m_nWide),
                Data("Count", VarType::I4, 4, &C::m_nCount, true),
                Data("After", VarType::I2, 2, &C::m_nAfter),
                DispatchEntry("Name", VarType::String, 2),
                DispatchEntry("BackColor", VarType::Color, DISPID_BACKCOLOR, CLSID_StockColorPage),
                DispatchEntry("Picture", VarType::Picture, DISPID_PICTURE, CLSID_StockPicturePage),
            };
            d.create = [](REFIID riid, void** ppv) {
                ComPtr<CTestControl> c = core::MakeCom<CTestControl>();
                return c->QueryInterface(riid, ppv);
            };
            return d;
        }();
        return desc;
    }

protected:
    void OnDraw(QPainter&, const ui::Rect&) override { ++m_nDraws; }
};

} // namespace axtest
