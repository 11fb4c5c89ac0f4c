// The media browser list control: description, listing with details, clicks and painting.
#include "MediaListCtrl.h"

#include "ControlPaint.h"
#include "PropertyRows.h"
#include "activex/Properties.h"
#include "com/Server.h"
#include "core/Text.h"
#include "medialist/MediaItemInfo.h"
#include "multitrack/SendFileDrag.h"
#include "art/SkinArt.h"
#include "ui/qt/Canvas.h"

#include <QPainter>
#include <QWidget>

using namespace ax;
using namespace controls::medialist;

namespace {

using C = CMediaListCtrl;

// A colour put that stores and redraws before its get, as this class orders them.
void ColourRows(ClassDesc& d, const char* name, DISPID id, COLORREF C::*field, bool stock) {
    Member put{name, id, MemberKind::Put, VarType::Color, {}, {}, nullptr};
    put.handler = [field, id, stock](CControl& c, std::span<VARIANT> args, VARIANT*) {
        C& self = static_cast<C&>(c);
        const COLORREF v = args[0].ulVal;
        if (stock)
            return c.StockPut(id, [&] { self.*field = v; });
        self.*field = v;
        c.RequestRedraw();
        return S_OK;
    };
    d.members.push_back(std::move(put));
    d.members.push_back(PropGet(name, id, VarType::Color, field));
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text)
        out += ch == '\n' ? std::string("\\n") : ch == '\t' ? std::string("\\t") : std::string(1, ch);
    return out;
}

} // namespace

CMediaListCtrl::CMediaListCtrl() : CControl(Class()) {
    m_icons[kAudio].LoadPremultiplied(skin::Resources(), 232);
    m_icons[kVideo].LoadPremultiplied(skin::Resources(), 231);
    m_icons[kFolder].LoadPremultiplied(skin::Resources(), 230);
}

const ClassDesc& CMediaListCtrl::Class() {
    static const ClassDesc desc = [] {
        ClassDesc d;
        d.className = "CMediaListCtrl";
        d.clsid = CLSID_MediaListCtrl;
        d.progId = "Controls.MediaListCtrl.1";
        d.dualName = "IMediaListCtrl";
        d.dualIid = MakeGuid("C74FDFD6-C90E-4B06-A977-5D2BD8FD4171");
        d.eventName = "_IMediaListCtrlEvents";
        d.eventIid = MakeGuid("7B69E0BE-B509-4E31-8D2F-1CBDC03A7686");
        ColourRows(d, "BackColor", DISPID_BACKCOLOR, &C::m_clrBackColor, true);
        d.members.push_back(Method("SetDirectory", 1, {{"bstrDirectoryPath", VarType::String}},
                                   [](CControl& c, std::span<VARIANT> a, VARIANT*) {
                                       static_cast<C&>(c).SetDirectory(core::BstrToUtf8(a[0].bstrVal));
                                       return S_OK;
                                   }));
        d.members.push_back(Method("AddSupportedExtension", 2, {{"bstrExtension", VarType::String}},
                                   [](CControl& c, std::span<VARIANT> a, VARIANT*) {
                                       static_cast<C&>(c).m_extensions.AddAudio(core::BstrToUtf8(a[0].bstrVal));
                                       return S_OK;
                                   }));
        ColourRows(d, "SelectedColor", 3, &C::m_clrSelectedColor, false);
        d.events = {{"FolderChanged", 1, {{"bstrFolder", VarType::String}}, ""},
                    {"FileOpen", 2, {{"bstrFilePath", VarType::String}}, ""}};
        d.map = {DispatchEntry("BackColor", VarType::Color, DISPID_BACKCOLOR, CLSID_StockColorPage),
                 DispatchEntry("SelectedColor", VarType::Color, 3, CLSID_StockColorPage)};
        d.create = com::CreateObject<CMediaListCtrl>;
        return d;
    }();
    return desc;
}

HRESULT CMediaListCtrl::QueryInterfaceExtra(REFIID riid, void** ppv) {
    return QueryReplayState(this, riid, ppv) ? S_OK : CControl::QueryInterfaceExtra(riid, ppv);
}

void CMediaListCtrl::SetDirectory(const std::string& folder) {
    m_firstColumn = 0;
    m_folder = folder;
    m_items = ListFolder(folder, m_extensions);
    for (auto& item : m_items)
        item.details = MediaItemInfo(JoinPath(m_folder, item.name), item.kind);
    RequestRedraw();
}

void CMediaListCtrl::Mouse(const MouseEvent& e) {
    const Grid g = GridFor(Width(), Height());
    const int hit = HitTest(g, m_firstColumn, e.at.x, e.at.y);
    switch (e.action) {
    case MouseAction::LeftDown:
        if (hit >= 0)
            m_selected = hit;
        // A file (never a folder) is dragged; a path longer than the block holds is not.
        m_dragging = hit >= 0 && hit < int(m_items.size()) && m_items[hit].kind != kFolder &&
                     m_block.Set(JoinPath(m_folder, m_items[hit].name), uint16_t(m_items[hit].kind));
        m_dropTaken = false;
        if (Host())
            Host()->SetCapture(true);
        RequestRedraw();
        break;
    case MouseAction::Move:
        if (m_dragging)
            m_dropTaken = SendDrag(e.at, kFileDragQuery) != 0;
        break;
    case MouseAction::LeftUp:
        if (Host())
            Host()->SetCapture(false);
        if (m_dragging) {
            m_dragging = false;
            m_dropTaken = false;
            if (SendDrag(e.at, kFileDragQuery) != 0)
                SendDrag(e.at, kFileDragDrop);
        }
        break;
    case MouseAction::DoubleClick:
        if (hit < 0)
            break;
        m_selected = hit;
        if (hit < int(m_items.size())) {
            const MediaItem item = m_items[hit];
            const std::string path = JoinPath(m_folder, item.name);
            if (item.kind == kFolder) {
                Fire(1, {core::Variant(std::u16string_view(core::Utf8ToUtf16(path)))});
                SetDirectory(path);
            } else {
                Fire(2, {core::Variant(std::u16string_view(core::Utf8ToUtf16(path)))});
            }
        }
        RequestRedraw();
        break;
    default: break;
    }
}

long CMediaListCtrl::SendDrag(ui::Point at, unsigned wParam) {
    QWidget* window = Host() ? Host()->Window() : nullptr;
    if (!window)
        return 0;
    return controls::SendFileDrag(window->mapToGlobal(QPoint(at.x, at.y)), wParam, m_block);
}

ax::CursorShape CMediaListCtrl::Cursor(ui::Point) const {
    if (!m_dragging)
        return CursorShape::Arrow;
    return m_dropTaken ? CursorShape::Drop : CursorShape::NoDrop;
}

std::string CMediaListCtrl::StateText() {
    const Grid g = GridFor(Width(), Height());
    static const char* const kinds[] = {"audio", "video", "folder"};
    std::string out = "folder " + m_folder + "\nselected " + std::to_string(m_selected) + "\nscroll 0 " +
                      std::to_string(ScrollMax(g, int(m_items.size()))) + "\n";
    for (size_t i = 0; i < m_items.size(); ++i) {
        out += "item " + std::to_string(i) + " " + kinds[m_items[i].kind] + " " + m_items[i].name + "\n";
        out += "details " + std::to_string(i) + " " + Escaped(m_items[i].details) + "\n";
    }
    return out;
}

void CMediaListCtrl::OnDraw(QPainter& target, const ui::Rect& r) {
    controls::Buffered buffer(target, r);
    if (!buffer.Valid())
        return;
    QPainter& p = buffer.Painter();
    ui::Canvas canvas(p);
    canvas.FillRect(r, controls::FromColorRef(m_clrBackColor));
    const Grid g = GridFor(r.Width(), r.Height());
    const QFont bold = controls::ArialFont(14, true), normal = controls::ArialFont(14);
    for (int index = m_firstColumn * g.rows; index >= 0 && index < int(m_items.size()); ++index) {
        const int column = index / g.rows - m_firstColumn, row = index % g.rows;
        const int x = column * kCellWidth, y = row * kCellHeight;
        if (x >= r.right)
            break;
        if (index == m_selected)
            canvas.FillRect({x + 2, y + 2, x + kCellWidth - 2, y + kCellHeight - 2}, controls::FromColorRef(m_clrSelectedColor));
        m_icons[m_items[index].kind].DrawAlpha(p, x + 6, y + 8);
        ui::Rect name{x + 48, y + 3, x + kCellWidth - 3, y + kCellHeight - 3};
        p.setFont(bold);
        canvas.DrawText(QString::fromStdString(m_items[index].name), name,
                        ui::DT_SINGLELINE | ui::DT_END_ELLIPSIS | ui::DT_NOPREFIX, Qt::black);
        ui::Rect details{name.left, name.top + 14, name.right, name.bottom + 14};
        p.setFont(normal);
        QString text = QString::fromStdString(m_items[index].details);
        text.replace('\t', "  ");
        canvas.DrawText(text, details, ui::DT_NOPREFIX, Qt::black);
    }
}
