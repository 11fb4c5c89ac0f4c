// The multitrack view control: description, notifications, input into the view and its gesture
// handlers, the dragged path, and double-buffered painting of rows, clip pictures and cursor.
#include "MultitrackCtrl.h"

#include "ControlPaint.h"
#include "activex/Properties.h"
#include "com/Com.h"
#include "com/Server.h"
#include "core/Text.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

#include <algorithm>

using namespace ax;
using namespace controls::multitrack;

namespace {

using C = CMultitrackCtrl;

constexpr DISPID kOnCoreNotification = 1, kViewSecChanged = 2, kAddFileRequest = 3;
const QColor kBackgroundBrush(158, 200, 222);

core::Variant Int64(LONGLONG v) {
    core::Variant out;
    out.vt = VT_I8;
    out.llVal = v;
    return out;
}

Member Int64Get(const char* name, DISPID id, LONGLONG (*read)(C&)) {
    Member m{name, id, MemberKind::Get, VarType::I8, {}, {}, nullptr};
    m.handler = [read](CControl& c, std::span<VARIANT>, VARIANT* r) {
        if (!r)
            return E_POINTER;
        FieldToVariant(read(static_cast<C&>(c)), VarType::I8, r);
        return S_OK;
    };
    return m;
}

Member Int64Put(const char* name, DISPID id, void (*write)(C&, LONGLONG)) {
    Member m{name, id, MemberKind::Put, VarType::I8, {}, {}, nullptr};
    m.handler = [write](CControl& c, std::span<VARIANT> args, VARIANT*) {
        write(static_cast<C&>(c), args[0].llVal);
        return S_OK;
    };
    return m;
}

Member Result(const char* name, DISPID id, std::vector<Arg> args, VarType type, MemberHandler h) {
    Member m = Method(name, id, std::move(args), std::move(h));
    m.type = type;
    return m;
}

} // namespace

CMultitrackCtrl::CMultitrackCtrl() : CControl(Class()) {
    m_view.onRepaint = [this] {
        RequestRedraw();
        m_bars.Show(m_view.HorizontalInfo(), m_view.VerticalInfo());
    };
    m_view.onViewChanged = [this](LONGLONG b, LONGLONG e) {
        Fire(kViewSecChanged, {Int64(b), Int64(e)});
    };
}

CMultitrackCtrl::~CMultitrackCtrl() {
    m_blink.reset();
    m_view.onRepaint = nullptr;
    m_view.onViewChanged = nullptr;
    m_router.Abandon();
    if (m_view.Timeline())
        m_view.Timeline()->RemoveNotifySink(this);
}

const ClassDesc& CMultitrackCtrl::Class() {
    static const ClassDesc desc = [] {
        ClassDesc d;
        d.className = "CMultitrackCtrl";
        d.clsid = CLSID_MultitrackCtrl;
        d.progId = "ZelmoControls.MultitrackCtrl.1";
        d.dualName = "IMultitrackCtrl";
        d.dualIid = MakeGuid("1DC93385-3E06-4CE2-9F8E-DF6C8DC14646");
        d.eventName = "_IMultitrackCtrlEvents";
        d.eventIid = MakeGuid("E75C69A3-30C3-48A3-ACF5-93702FA3760D");
        d.members.push_back(Method("Attach", 1, {{"pContent", VarType::Unknown}},
                                   [](CControl& c, std::span<VARIANT> a, VARIANT*) {
                                       return static_cast<C&>(c).Attach(a[0].punkVal);
                                   }));
        d.members.push_back(Result("Detach", 2, {}, VarType::Unknown, [](CControl& c, std::span<VARIANT>, VARIANT* r) {
            IUnknown* content = nullptr;
            HRESULT hr = static_cast<C&>(c).Detach(&content);
            if (r) {
                r->vt = VT_UNKNOWN;
                r->punkVal = content;
            } else if (content) {
                content->Release();
            }
            return hr;
        }));
        d.members.push_back(Method("ZoomIn", 3, {}, [](CControl& c, std::span<VARIANT>, VARIANT*) {
            return static_cast<C&>(c).m_view.ZoomIn();
        }));
        d.members.push_back(Method("ZoomOut", 4, {}, [](CControl& c, std::span<VARIANT>, VARIANT*) {
            return static_cast<C&>(c).m_view.ZoomOut();
        }));
        d.members.push_back(Int64Get("ViewBegin", 5, [](C& c) { return c.m_view.View().begin; }));
        d.members.push_back(Int64Put("ViewBegin", 5, [](C& c, LONGLONG v) { c.m_view.PutViewBegin(v); }));
        d.members.push_back(Int64Get("ViewEnd", 6, [](C& c) { return c.m_view.View().end; }));
        d.members.push_back(Int64Put("ViewEnd", 6, [](C& c, LONGLONG v) { c.m_view.PutViewEnd(v); }));
        d.members.push_back(Int64Get("CursorPos", 7, [](C& c) { return c.m_view.Cursor(); }));
        d.members.push_back(Int64Put("CursorPos", 7, [](C& c, LONGLONG v) { c.m_view.PutCursorPos(v); }));
        Member trackGet{"SelectedTrack", 8, MemberKind::Get, VarType::I4, {}, {}, nullptr};
        trackGet.handler = [](CControl& c, std::span<VARIANT>, VARIANT* r) {
            if (!r)
                return E_POINTER;
            FieldToVariant(static_cast<C&>(c).m_view.SelectedTrack(), VarType::I4, r);
            return S_OK;
        };
        Member trackPut{"SelectedTrack", 8, MemberKind::Put, VarType::I4, {}, {}, nullptr};
        trackPut.handler = [](CControl& c, std::span<VARIANT> a, VARIANT*) {
            static_cast<C&>(c).m_view.PutSelectedTrack(a[0].lVal);
            return S_OK;
        };
        d.members.push_back(std::move(trackGet));
        d.members.push_back(std::move(trackPut));
        d.members.push_back(Result("GetSelectionCount", 9, {}, VarType::I4, [](CControl& c, std::span<VARIANT>, VARIANT* r) {
            FieldToVariant(LONG(static_cast<C&>(c).m_view.Selection().size()), VarType::I4, r);
            return S_OK;
        }));
        d.members.push_back(Result("GetSelected", 10, {{"niSelected", VarType::I4}}, VarType::I8,
                                   [](CControl& c, std::span<VARIANT> a, VARIANT* r) {
                                       const auto& sel = static_cast<C&>(c).m_view.Selection();
                                       if (a[0].lVal < 0 || size_t(a[0].lVal) >= sel.size())
                                           return E_INVALIDARG;
                                       FieldToVariant(LONGLONG(sel[a[0].lVal]), VarType::I8, r);
                                       return S_OK;
                                   }));
        d.members.push_back(Result("GetProjectEnd", 11, {}, VarType::I8, [](CControl& c, std::span<VARIANT>, VARIANT* r) {
            FieldToVariant(static_cast<C&>(c).m_view.ProjectEnd(), VarType::I8, r);
            return S_OK;
        }));
        d.events = {
            {"OnCoreNotification", kOnCoreNotification, {{"nMessageId", VarType::I4}, {"punk", VarType::Unknown}}, ""},
            {"ViewSecChanged", kViewSecChanged, {{"nBegin", VarType::I8}, {"nEnd", VarType::I8}}, ""},
            {"AddFileRequest", kAddFileRequest, {{"bstrFilePath", VarType::String}}, ""},
        };
        d.create = com::CreateObject<CMultitrackCtrl>;
        return d;
    }();
    return desc;
}

HRESULT CMultitrackCtrl::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == uuidof<ICoreNotifySink>())
        *ppv = static_cast<ICoreNotifySink*>(this);
    else if (riid == uuidof<IReplayState>())
        *ppv = static_cast<IReplayState*>(this);
    else if (riid == uuidof<IFileDragTarget>())
        *ppv = static_cast<IFileDragTarget*>(this);
    else if (riid == uuidof<IRackBuddy>())
        *ppv = static_cast<IRackBuddy*>(this);
    else if (riid == uuidof<IMultitrackSelection>())
        *ppv = static_cast<IMultitrackSelection*>(this);
    else
        return CControl::QueryInterfaceExtra(riid, ppv);
    AddRef();
    return S_OK;
}

HRESULT CMultitrackCtrl::Attach(IUnknown* content) {
    ComPtr<ITimeline> timeline;
    if (content && FAILED(content->QueryInterface(uuidof<ITimeline>(), timeline.GetVoidAddress())))
        return E_NOINTERFACE;
    if (m_view.Timeline()) {
        m_router.Abandon();
        m_view.Timeline()->RemoveNotifySink(this);
    }
    m_view.SetTimeline(timeline.Get());
    RequestRedraw();
    m_router.Reset();
    if (timeline)
        timeline->AddNotifySink(this);
    m_view.ScrollUpdate();
    return S_OK;
}

HRESULT CMultitrackCtrl::Detach(IUnknown** content) {
    if (!content)
        return E_POINTER;
    *content = nullptr;
    ComPtr<ITimeline> timeline(m_view.Timeline());
    if (!timeline)
        return S_OK;
    m_router.Abandon();
    timeline->RemoveNotifySink(this);
    m_view.SetTimeline(nullptr);
    m_router.Reset();
    *content = timeline.Detach();
    RequestRedraw();
    return S_OK;
}

STDMETHODIMP CMultitrackCtrl::FireCoreNotification(long id, IUnknown* punk) {
    if (id == CORENOTIFY_CHANGED)
        m_view.OnProjectChanged();
    if (id == CORENOTIFY_TRACKS_RELOADED) {
        m_view.Selection().clear();
        RequestRedraw();
    }
    return Fire(kOnCoreNotification, {core::Variant(LONG(id)), [punk] {
                                          core::Variant v;
                                          v.vt = VT_UNKNOWN;
                                          v.punkVal = punk;
                                          if (punk)
                                              punk->AddRef();
                                          return v;
                                      }()});
}

STDMETHODIMP CMultitrackCtrl::GetStripCount(long* count) {
    if (!count)
        return E_POINTER;
    *count = m_view.TrackCount();
    return S_OK;
}

STDMETHODIMP CMultitrackCtrl::CreateStripPage(long strip, IPropertyPage** page) {
    if (!page)
        return E_POINTER;
    *page = nullptr;
    ComPtr<ITimelineTrack> track = m_view.Track(strip);
    if (!track)
        return E_INVALIDARG;
    CLSID clsid{};
    HRESULT hr = track->GetPropertyPage(&clsid);
    if (FAILED(hr))
        return hr;
    ComPtr<IPropertyPage> created;
    if (FAILED(hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, uuidof<IPropertyPage>(), created.GetVoidAddress())))
        return hr;
    IUnknown* objects[1] = {track.Get()};
    if (FAILED(hr = created->SetObjects(1, objects)))
        return hr;
    *page = created.Detach();
    return S_OK;
}

STDMETHODIMP CMultitrackCtrl::GetStripHeight(long strip, long* height) {
    if (!height)
        return E_POINTER;
    if (m_view.Track(strip))
        *height = m_view.TrackHeight(strip);
    return S_OK;
}

STDMETHODIMP CMultitrackCtrl::GetScrollOffset(long* offset) {
    if (!offset)
        return E_POINTER;
    *offset = m_view.ScrollOffset();
    return S_OK;
}

HRESULT CMultitrackCtrl::SetSelection(const ULONGLONG* handles, long count) {
    if (count < 0 || (count > 0 && !handles))
        return E_INVALIDARG;
    std::vector<ULONGLONG> selection;
    for (long i = 0; i < count; ++i) {
        long track = -1;
        if (m_view.Timeline() && SUCCEEDED(m_view.Timeline()->FindClip(handles[i], &track)) && track >= 0)
            selection.push_back(handles[i]);
    }
    m_view.Selection() = std::move(selection);
    RequestRedraw();
    return S_OK;
}

long CMultitrackCtrl::OnFileDrag(unsigned wParam, int x, int y, const FileDragBlock& block) {
    if (wParam == kFileDragQuery) {
        m_view.PutCursorPos(m_view.XToTime(x));
        m_view.PutSelectedTrack(m_view.TrackAt(y));
        return 1;
    }
    if (wParam == kFileDragDrop) {
        Fire(kAddFileRequest, {core::Variant(std::u16string_view(core::Utf8ToUtf16(block.path)))});
        return 1;
    }
    return 0;
}

void CMultitrackCtrl::SetHost(ax::ControlHost* host) {
    CControl::SetHost(host);
    m_bars.Attach(
        host ? host->Window() : nullptr, [this](int code, long long pos) { m_view.HScroll(code, pos); },
        [this](int code, long long pos) { m_view.VScroll(code, pos); });
    m_bars.Place(m_view.TrackArea());
    m_bars.Show(m_view.HorizontalInfo(), m_view.VerticalInfo());
    if (!host)
        m_blink.reset();
}

void CMultitrackCtrl::SetSize(int width, int height) {
    CControl::SetSize(width, height);
    m_view.SetClientSize(width, height);
    m_bars.Place(m_view.TrackArea());
}

void CMultitrackCtrl::Mouse(const MouseEvent& e) {
    unsigned keys = 0;
    if (e.modifiers & ModShift)
        keys |= kKeyShift;
    if (e.modifiers & ModCtrl)
        keys |= kKeyControl;
    const Point p{int(int16_t(e.at.x)), int(int16_t(e.at.y))};
    switch (e.action) {
    case MouseAction::LeftDown:
        if (Host()) {
            Host()->SetCapture(true);
            Host()->TakeFocus();
        }
        m_router.MouseDown(p, keys);
        RequestRedraw();
        break;
    case MouseAction::Move: m_router.MouseMove(p, keys); break;
    case MouseAction::LeftUp:
        if (Host())
            Host()->SetCapture(false);
        m_router.MouseUp(p, keys);
        break;
    default: break;
    }
}

void CMultitrackCtrl::Wheel(int delta) {
    if (delta > 0)
        m_view.ZoomIn();
    else
        m_view.ZoomOut();
}

bool CMultitrackCtrl::KeyDown(Key key, unsigned) {
    if (key != Key::Delete)
        return false;
    m_view.DeleteSelected();
    return true;
}

void CMultitrackCtrl::Focus(bool gained) {
    if (gained) {
        if (!m_blink) {
            m_blink = std::make_unique<QTimer>();
            m_blink->setInterval(400);
            QObject::connect(m_blink.get(), &QTimer::timeout, [this] {
                m_view.ToggleCursorShown();
                RequestRedraw();
            });
        }
        m_blink->start();
    } else {
        if (m_blink)
            m_blink->stop();
        // A gesture whose button-up will not come ends here.
        m_router.Abandon();
        m_view.ShowCursor();
    }
    RequestRedraw();
}

CursorShape CMultitrackCtrl::Cursor(ui::Point at) const {
    switch (const_cast<GestureRouter&>(m_router).CursorAt({at.x, at.y})) {
    case Qt::SizeHorCursor: return CursorShape::SizeHorizontal;
    case Qt::SizeAllCursor: return CursorShape::Cross;
    default: return CursorShape::Arrow;
    }
}

std::string CMultitrackCtrl::StateText() {
    std::string out;
    auto num = [](auto v) { return std::to_string(v); };
    out += "view " + num(m_view.View().begin) + " " + num(m_view.View().end) + "\n";
    out += "extent " + num(m_view.Extent()) + "\n";
    out += "cursor " + num(m_view.Cursor()) + "\n";
    out += "selected-track " + num(m_view.SelectedTrack()) + "\n";
    out += "selection";
    for (ULONGLONG h : m_view.Selection())
        out += " " + num(h);
    out += "\n";
    for (long i = 0; i < m_view.TrackCount(); ++i) {
        auto track = m_view.Track(i);
        GUID type{};
        track->GetTrackType(&type);
        out += "track " + num(i) + (type == TRACKTYPE_VIDEO ? " video\n" : " audio\n");
        for (ULONGLONG h : ClipHandles(track.Get())) {
            LONGLONG b0 = 0, b1 = 0, c0 = 0, c1 = 0;
            track->GetClipBounds(h, &b0, &b1);
            track->GetClipCrop(h, &c0, &c1);
            out += "clip " + num(h) + " " + num(b0) + " " + num(b1) + " " + num(c0) + " " + num(c1) + "\n";
        }
    }
    return out;
}

void CMultitrackCtrl::OnDraw(QPainter& target, const ui::Rect& r) {
    controls::Buffered buffer(target, r);
    if (!buffer.Valid())
        return;
    QPainter& p = buffer.Painter();
    ui::Canvas canvas(p);
    const Area& a = m_view.TrackArea();
    const CSection& view = m_view.View();
    const long n = m_view.TrackCount();
    // Painting ignores a selected track past the track count.
    const long selected = m_view.SelectedTrack() < n ? m_view.SelectedTrack() : -1;
    int y = a.top;
    for (long i = std::max(0L, m_view.FirstVisibleTrack()); i < n && y < a.bottom; ++i) {
        const int h = int(m_view.TrackHeight(i));
        QLinearGradient g(0, y, 0, y + h);
        g.setColorAt(0, i == selected ? QColor(222, 200, 158) : QColor(158, 200, 222));
        g.setColorAt(1, i == selected ? QColor(242, 241, 233) : QColor(233, 241, 242));
        p.fillRect(QRect(a.left, y, a.right - a.left, h), g);
        auto track = m_view.Track(i);
        bool havePrevious = false;
        LONGLONG previousEnd = 0;
        for (ULONGLONG handle : ClipHandles(track.Get())) {
            LONGLONG b0 = 0, b1 = 0, c0 = 0, c1 = 0;
            track->GetClipBounds(handle, &b0, &b1);
            track->GetClipCrop(handle, &c0, &c1);
            if (b1 > view.begin && b0 < view.end) {
                const LONGLONG vb = std::max(b0, view.begin), ve = std::min(b1, view.end);
                const int x0 = int(m_view.TimeToX(vb)), x1 = int(m_view.TimeToX(ve));
                const long overlap =
                    havePrevious && previousEnd > b0 ? long(m_view.TimeToX(std::min({previousEnd, view.end, b1})) - x0) : 0;
                ComPtr<ITimelineSource> source;
                ComPtr<IPicture> picture;
                if (SUCCEEDED(track->GetClipSource(handle, source.GetAddressOf())) && source &&
                    SUCCEEDED(source->GetBitmap(c0 + (vb - b0), c0 + (ve - b0), x1 - x0, h,
                                                m_view.IsSelected(handle) ? VARIANT_TRUE : VARIANT_FALSE, overlap,
                                                picture.GetAddressOf())) &&
                    picture) {
                    LONG hmW = 0, hmH = 0;
                    picture->get_Width(&hmW);
                    picture->get_Height(&hmH);
                    picture->Render(&canvas, x0, y, x1 - x0, h, 0, hmH, hmW, -hmH, nullptr);
                }
            }
            havePrevious = true;
            previousEnd = b1;
        }
        y += h;
    }
    if (y < a.bottom)
        p.fillRect(QRect(a.left, y, a.right - a.left, a.bottom - y), kBackgroundBrush);
    // The scroll bars' places (drawn by the hosting widget) and the square between them.
    p.fillRect(QRect(a.right, a.bottom, r.right - a.right, r.bottom - a.bottom), kBackgroundBrush);
    if (m_view.CursorShown()) {
        const int x = int(m_view.TimeToX(m_view.Cursor()));
        canvas.SetRasterOp(ui::RasterOp::Xor);
        canvas.DottedLine({x, a.top}, {x, a.bottom}, Qt::white);
        canvas.SetRasterOp(ui::RasterOp::Copy);
    }
}
