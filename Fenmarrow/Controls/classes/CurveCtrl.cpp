// The curve editor control: description, mouse and keys into the curve model, events, and the
// double-buffered painting of frame, grid, curve and points.
#include "CurveCtrl.h"

#include "ControlPaint.h"
#include "PropertyRows.h"
#include "com/Server.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

#include <cstdio>

using namespace ax;
using controls::curve::CurveKey;
using controls::curve::CurveModel;

namespace {

using C = CCurveCtrl;

// The platform's default system colours the control starts with.
constexpr COLORREF kWindow = 0xFFFFFF, kWindowText = 0x000000, kButtonFace = 0xF0F0F0, kButtonText = 0x000000,
                   kHighlight = 0xFF9933, kHighlightText = 0xFFFFFF;

short& Radius(C& c) { return c.m_curve.radius; }
bool& AutoSort(C& c) { return c.m_curve.autoSort; }
bool& KeepInFrame(C& c) { return c.m_curve.keepInFrame; }
bool& Static(C& c) { return c.m_curve.isStatic; }

// A property stored without redraw.
template <typename F> void Quiet(ClassDesc& d, const char* name, DISPID id, VarType t, F& (*field)(C&)) {
    Member get{name, id, MemberKind::Get, t, {}, {}, nullptr};
    get.handler = [field, t](CControl& c, std::span<VARIANT>, VARIANT* r) {
        if (!r)
            return E_POINTER;
        FieldToVariant(field(static_cast<C&>(c)), t, r);
        return S_OK;
    };
    Member put{name, id, MemberKind::Put, t, {}, {}, nullptr};
    put.handler = [field, t](CControl& c, std::span<VARIANT> args, VARIANT*) {
        VariantToField(args[0], t, field(static_cast<C&>(c)));
        return S_OK;
    };
    d.members.push_back(std::move(get));
    d.members.push_back(std::move(put));
}

// A point-count limit: get, and a put through the model's rule.
void Limit(ClassDesc& d, const char* name, DISPID id, bool minimum) {
    Member get{name, id, MemberKind::Get, VarType::I2, {}, {}, nullptr};
    get.handler = [minimum](CControl& c, std::span<VARIANT>, VARIANT* r) {
        if (!r)
            return E_POINTER;
        const CurveModel& m = static_cast<C&>(c).m_curve;
        FieldToVariant(minimum ? m.MinCount() : m.MaxCount(), VarType::I2, r);
        return S_OK;
    };
    Member put{name, id, MemberKind::Put, VarType::I2, {}, {}, nullptr};
    put.handler = [minimum](CControl& c, std::span<VARIANT> args, VARIANT*) {
        C& self = static_cast<C&>(c);
        minimum ? self.m_curve.SetMinCount(args[0].iVal) : self.m_curve.SetMaxCount(args[0].iVal);
        self.RequestRedraw();
        return S_OK;
    };
    d.members.push_back(std::move(get));
    d.members.push_back(std::move(put));
}

MapEntry LimitEntry(const char* name, bool minimum) {
    MapEntry e;
    e.name = name;
    e.kind = EntryKind::Data;
    e.type = VarType::I2;
    e.width = 4;
    e.narrow16 = true;
    e.read = [minimum](const CControl& c) {
        const CurveModel& m = static_cast<const C&>(c).m_curve;
        return int64_t(minimum ? m.MinCount() : m.MaxCount());
    };
    e.write = [minimum](CControl& c, int64_t v) {
        CurveModel& m = static_cast<C&>(c).m_curve;
        minimum ? m.SetMinCount(short(v)) : m.SetMaxCount(short(v));
    };
    return e;
}

void Redrawn(C& c) { c.RequestRedraw(); }

} // namespace

CCurveCtrl::CCurveCtrl()
    : CControl(Class()), m_clrCurve(kWindowText), m_clrGrid(kButtonFace), m_clrFrameFill(kWindow),
      m_clrFrameBorder(kWindowText), m_clrNormalPoint(kButtonFace), m_clrNormalPointText(kButtonText),
      m_clrActivePoint(kWindowText), m_clrActivePointText(kWindow), m_clrFocusedPoint(kHighlight),
      m_clrFocusedPointText(kHighlightText) {
    m_curve.events = this;
}

const ClassDesc& CCurveCtrl::Class() {
    static const ClassDesc desc = [] {
        ClassDesc d;
        d.className = "CCurveCtrl";
        d.clsid = CLSID_CurveCtrl;
        d.progId = "ZelmoControls.CurveCtrl.1";
        d.dualName = "ICurveCtrl";
        d.dualIid = MakeGuid("E16D69D4-95C5-4666-8CC1-9B861E3528B0");
        d.eventName = "_ICurveCtrlEvents";
        d.eventIid = MakeGuid("B2C1C2BA-AC99-46C0-9AD2-6411C0DFE4ED");
        controls::GetPut(d, "RoundPoints", 1, VarType::Bool, &C::m_bRoundPoints);
        controls::GetPut(d, "NumberedPoints", 2, VarType::Bool, &C::m_bNumberedPoints);
        controls::GetPut(d, "CurveColor", 3, VarType::Color, &C::m_clrCurve);
        controls::GetPut(d, "GridColor", 4, VarType::Color, &C::m_clrGrid);
        controls::GetPutRef(d, "EntryPointRadius", 5, VarType::I2, &Radius);
        controls::GetPut(d, "OwnerDrawCurve", 6, VarType::Bool, &C::m_bOwnerDrawCurve);
        Limit(d, "MinPointCount", 7, true);
        Limit(d, "MaxPointCount", 8, false);
        controls::GetPut(d, "FrameFillColor", 9, VarType::Color, &C::m_clrFrameFill);
        controls::GetPut(d, "FrameBorderColor", 10, VarType::Color, &C::m_clrFrameBorder);
        controls::GetPut(d, "NormalPointColor", 11, VarType::Color, &C::m_clrNormalPoint);
        controls::GetPut(d, "NormalPointTextColor", 12, VarType::Color, &C::m_clrNormalPointText);
        d.members.push_back(PropGet("ActivePointColor", 13, VarType::Color, &C::m_clrActivePoint));
        d.members.push_back(PropPut<C, COLORREF>("ActivePointColor", 13, VarType::Color, &C::m_clrActivePoint,
                                                  [](C&, const COLORREF&) { return false; }));
        controls::GetPut(d, "ActivePointTextColor", 14, VarType::Color, &C::m_clrActivePointText);
        controls::GetPut(d, "FocusedPointColor", 15, VarType::Color, &C::m_clrFocusedPoint);
        controls::GetPut(d, "FocusedPointTextColor", 16, VarType::Color, &C::m_clrFocusedPointText);
        Quiet(d, "AutoSort", 17, VarType::Bool, &AutoSort);
        Member count = Method("GetPointCount", 18, {}, [](CControl& c, std::span<VARIANT>, VARIANT* r) {
            if (!r)
                return E_POINTER;
            FieldToVariant(short(static_cast<C&>(c).m_curve.points.size()), VarType::I2, r);
            return S_OK;
        });
        count.type = VarType::I2;
        d.members.push_back(std::move(count));
        d.members.push_back(Method("Reset", 19, {}, [](CControl& c, std::span<VARIANT>, VARIANT*) {
            static_cast<C&>(c).m_curve.Reset();
            return S_OK;
        }));
        d.members.push_back(Method("AddPoint", 20, {{"fX", VarType::R4}, {"fY", VarType::R4}, {"dwFlags", VarType::UI4}},
                                   [](CControl& c, std::span<VARIANT> a, VARIANT*) {
                                       static_cast<C&>(c).m_curve.AddPoint(a[0].fltVal, a[1].fltVal, a[2].ulVal);
                                       return S_OK;
                                   }));
        controls::GetPutRef(d, "KeepPointsInFrame", 22, VarType::Bool, &KeepInFrame);
        d.members.push_back(Method("ResetGridLines", 23, {}, [](CControl& c, std::span<VARIANT>, VARIANT*) {
            C& self = static_cast<C&>(c);
            self.m_curve.horizontalGrid.clear();
            self.m_curve.verticalGrid.clear();
            Redrawn(self);
            return S_OK;
        }));
        d.members.push_back(Method("AddGridLine", 24, {{"fPosition", VarType::R4}, {"bHorizontal", VarType::Bool}},
                                   [](CControl& c, std::span<VARIANT> a, VARIANT*) {
                                       C& self = static_cast<C&>(c);
                                       (a[1].boolVal != VARIANT_FALSE ? self.m_curve.horizontalGrid
                                                                      : self.m_curve.verticalGrid)
                                           .push_back(a[0].fltVal);
                                       Redrawn(self);
                                       return S_OK;
                                   }));
        Quiet(d, "Static", 25, VarType::Bool, &Static);
        d.events = {
            {"PointMoved", 1, {{"niPoint", VarType::I2}, {"fNewX", VarType::R4}, {"fNewY", VarType::R4}}, ""},
            {"PointDeleted", 2, {{"niPoint", VarType::I2}}, ""},
            {"PointAdded", 3, {{"niPoint", VarType::I2}, {"fNewX", VarType::R4}, {"fNewY", VarType::R4}}, ""},
            {"FocusChanged", 4, {{"niNewFocus", VarType::I2}}, ""},
            {"OwnerDraw",
             5,
             {{"hDC", VarType::UI4},
              {"nLeft", VarType::I2},
              {"nTop", VarType::I2},
              {"nRight", VarType::I2},
              {"nBottom", VarType::I2}},
             ""},
        };
        d.map = {
            Data("OwnerDrawCurve", VarType::Bool, 4, &C::m_bOwnerDrawCurve),
            Data("RoundedPoints", VarType::Bool, 4, &C::m_bRoundPoints),
            Data("NumberedPoints", VarType::Bool, 4, &C::m_bNumberedPoints),
            LimitEntry("MinPointCount", true),
            LimitEntry("MaxPointCount", false),
            controls::DataRef("EntryPointRadius", VarType::I2, 4, &Radius),
            Data("FrameFillColor", VarType::Color, 4, &C::m_clrFrameFill),
            Data("FrameBorderColor", VarType::Color, 4, &C::m_clrFrameBorder),
            Data("GridColor", VarType::Color, 4, &C::m_clrGrid),
            Data("CurveColor", VarType::Color, 4, &C::m_clrCurve),
            Data("NormalPointColor", VarType::Color, 4, &C::m_clrNormalPoint),
            Data("NormalPointColor", VarType::Color, 4, &C::m_clrNormalPoint),
            Data("NormalPointTextColor", VarType::Color, 4, &C::m_clrNormalPointText),
            Data("ActivePointColor", VarType::Color, 4, &C::m_clrActivePoint),
            Data("ActivePointTextColor", VarType::Color, 4, &C::m_clrActivePointText),
            Data("FocusedPointColor", VarType::Color, 4, &C::m_clrFocusedPoint),
            Data("FocusedPointTextColor", VarType::Color, 4, &C::m_clrFocusedPointText),
            controls::DataRef("KeepPointsInFrame", VarType::Bool, 4, &KeepInFrame),
            controls::DataRef("Static", VarType::Bool, 4, &Static),
        };
        d.create = com::CreateObject<CCurveCtrl>;
        return d;
    }();
    return desc;
}

HRESULT CCurveCtrl::QueryInterfaceExtra(REFIID riid, void** ppv) {
    return QueryReplayState(this, riid, ppv) ? S_OK : CControl::QueryInterfaceExtra(riid, ppv);
}

std::string CCurveCtrl::StateText() {
    std::string out = "active " + std::to_string(m_curve.Active()) + "\n";
    char line[96];
    for (size_t i = 0; i < m_curve.points.size(); ++i) {
        const auto& p = m_curve.points[i];
        std::snprintf(line, sizeof line, "point %zu %g %g %u\n", i, p.x, p.y, p.flags);
        out += line;
    }
    return out;
}

void CCurveCtrl::PointMoved(short i, float x, float y) {
    Fire(1, {core::Variant(LONG(i)), core::Variant(double(x)), core::Variant(double(y))});
}
void CCurveCtrl::PointDeleted(short i) { Fire(2, {core::Variant(LONG(i))}); }
void CCurveCtrl::PointAdded(short i, float x, float y) {
    Fire(3, {core::Variant(LONG(i)), core::Variant(double(x)), core::Variant(double(y))});
}
void CCurveCtrl::FocusChanged(short i) { Fire(4, {core::Variant(LONG(i))}); }

void CCurveCtrl::Mouse(const MouseEvent& e) {
    m_curve.SetBounds(Width(), Height());
    bool redraw = false;
    switch (e.action) {
    case MouseAction::LeftDown:
        if (Host()) {
            Host()->SetCapture(true);
            Host()->TakeFocus();
        }
        redraw = m_curve.LeftDown(e.at.x, e.at.y, e.modifiers != ModNone);
        break;
    case MouseAction::Move: redraw = m_curve.Move(e.at.x, e.at.y); break;
    case MouseAction::LeftUp:
        if (Host())
            Host()->SetCapture(false);
        redraw = m_curve.LeftUp();
        break;
    case MouseAction::RightDown: redraw = m_curve.RightDown(e.at.x, e.at.y); break;
    default: break;
    }
    if (redraw)
        RequestRedraw();
}

bool CCurveCtrl::KeyDown(Key key, unsigned modifiers) {
    CurveKey k = CurveKey::Other;
    switch (key) {
    case Key::Left: k = CurveKey::Left; break;
    case Key::Right: k = CurveKey::Right; break;
    case Key::Up: k = CurveKey::Up; break;
    case Key::Down: k = CurveKey::Down; break;
    case Key::Insert: k = CurveKey::Insert; break;
    case Key::Delete: k = CurveKey::Delete; break;
    default: return false;
    }
    m_curve.SetBounds(Width(), Height());
    if (m_curve.KeyDown(k, modifiers != ModNone, (modifiers & ModCtrl) != 0))
        RequestRedraw();
    return true;
}

void CCurveCtrl::Focus(bool gained) {
    m_bFocus = gained;
    RequestRedraw();
}

CursorShape CCurveCtrl::Cursor(ui::Point at) const {
    return m_curve.HandAt(at.x, at.y) ? CursorShape::Hand : CursorShape::Arrow;
}

void CCurveCtrl::OnDraw(QPainter& target, const ui::Rect& r) {
    controls::Buffered buffer(target, r);
    if (!buffer.Valid())
        return;
    QPainter& p = buffer.Painter();
    p.save();
    ui::Canvas canvas(p);
    canvas.FillRect(r, controls::FromColorRef(m_clrFrameFill));
    m_curve.SetBounds(r.Width(), r.Height());
    const ui::Rect plot = m_curve.plot;
    canvas.FrameRect(plot, QColor(182, 182, 182));
    canvas.FrameRect({r.left + 2, r.top + 2, plot.right, plot.bottom}, QColor(224, 224, 224));
    canvas.SetRasterOp(ui::RasterOp::And);
    for (float y : m_curve.horizontalGrid) {
        const int py = m_curve.ToPixel({0, y, 0}).y;
        canvas.DottedLine({plot.left, py}, {plot.right, py}, controls::FromColorRef(m_clrGrid));
    }
    for (float x : m_curve.verticalGrid) {
        const int px = m_curve.ToPixel({x, 0, 0}).x;
        canvas.DottedLine({px, plot.top}, {px, plot.bottom}, controls::FromColorRef(m_clrGrid));
    }
    canvas.SetRasterOp(ui::RasterOp::Copy);
    const unsigned canvasId = controls::LendCanvas(&p);
    Fire(5, {core::Variant(LONG(canvasId)), core::Variant(LONG(short(plot.left))), core::Variant(LONG(short(plot.top))),
             core::Variant(LONG(short(plot.right))), core::Variant(LONG(short(plot.bottom)))});
    controls::ReturnCanvas(canvasId);
    const auto& points = m_curve.points;
    if (!m_bOwnerDrawCurve && points.size() > 1) {
        p.setPen(QPen(controls::FromColorRef(m_clrCurve), 1));
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const ui::Point a = m_curve.ToPixel(points[i]), b = m_curve.ToPixel(points[i + 1]);
            p.drawLine(a.x, a.y, b.x, b.y);
        }
    }
    if (!m_curve.isStatic) {
        const int rad = m_curve.radius;
        p.setFont(controls::ArialFont(13));
        const auto& sel = m_curve.Selection();
        for (size_t i = 0; i < points.size(); ++i) {
            const ui::Point c = m_curve.ToPixel(points[i]);
            const bool marked =
                int(i) == m_curve.Active() || std::find(sel.begin(), sel.end(), int(i)) != sel.end();
            const COLORREF fill = !marked ? m_clrNormalPoint : m_bFocus ? m_clrFocusedPoint : m_clrActivePoint;
            const COLORREF text = !marked ? m_clrNormalPointText : m_bFocus ? m_clrFocusedPointText : m_clrActivePointText;
            const QRect box(c.x - rad, c.y - rad, 2 * rad + 1, 2 * rad + 1);
            p.setPen(Qt::NoPen);
            p.setBrush(controls::FromColorRef(fill));
            if (m_bRoundPoints)
                p.drawEllipse(box);
            else
                p.fillRect(box, controls::FromColorRef(fill));
            if (m_bNumberedPoints) {
                ui::Rect t{c.x + 1 - 50, c.y - rad, c.x + 1 + 50, c.y + rad + 20};
                canvas.DrawText(QString::number(i + 1), t, ui::DT_CENTER | ui::DT_SINGLELINE | ui::DT_NOCLIP,
                                controls::FromColorRef(text));
            }
        }
    }
    canvas.FrameRect(r, controls::FromColorRef(m_clrFrameBorder));
    if (m_curve.BandActive()) {
        canvas.SetRasterOp(ui::RasterOp::And);
        canvas.DottedFrame(m_curve.Band(), QColor(192, 192, 192));
        canvas.SetRasterOp(ui::RasterOp::Copy);
    }
    p.restore();
}
