// The mixer rack: building its strip pages from the buddy, following its scroll, and letting go
// of every page when it goes.
#include "RackCtrl.h"

#include "activex/Properties.h"
#include "com/Server.h"

#include <QPainter>

using namespace ax;

namespace {

using C = CRackCtrl;
const QColor kBackground(16, 74, 168);

} // namespace

CRackCtrl::CRackCtrl() : CControl(Class()) {}

CRackCtrl::~CRackCtrl() {
    // No page outlives the rack registered as a sink of the timeline.
    RemovePages();
}

const ClassDesc& CRackCtrl::Class() {
    static const ClassDesc desc = [] {
        ClassDesc d;
        d.className = "CRackCtrl";
        d.clsid = CLSID_RackCtrl;
        d.progId = "Multitrack.RackCtrl.1";
        d.dualName = "IRackCtrl";
        d.dualIid = MakeGuid("3218B2FD-CB5F-4FE1-ACD6-78A0DCAE0A2F");
        d.members.push_back(Method("SetBuddy", 1, {{"punkBuddy", VarType::Unknown}},
                                   [](CControl& c, std::span<VARIANT> a, VARIANT*) {
                                       return static_cast<C&>(c).SetBuddy(a[0].punkVal);
                                   }));
        d.members.push_back(Method("UpdateRack", 2, {}, [](CControl& c, std::span<VARIANT>, VARIANT*) {
            return static_cast<C&>(c).UpdateRack();
        }));
        Member scroll = Method("ScrollUpdate", 3, {}, [](CControl& c, std::span<VARIANT>, VARIANT*) {
            return static_cast<C&>(c).ScrollUpdate();
        });
        scroll.help = "method SetScrollOffset";
        d.members.push_back(std::move(scroll));
        d.create = com::CreateObject<CRackCtrl>;
        return d;
    }();
    return desc;
}

HRESULT CRackCtrl::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (QueryReplayState(this, riid, ppv))
        return S_OK;
    return CControl::QueryInterfaceExtra(riid, ppv);
}

HRESULT CRackCtrl::SetBuddy(IUnknown* buddy) {
    if (!m_strips.empty())
        return S_OK;
    m_buddy = nullptr;
    if (buddy)
        buddy->QueryInterface(uuidof<IRackBuddy>(), m_buddy.GetVoidAddress());
    Build();
    return S_OK;
}

HRESULT CRackCtrl::UpdateRack() {
    RemovePages();
    Build();
    return S_OK;
}

void CRackCtrl::RemovePages() {
    // Taken off the list first: a page's deactivation may call back into the rack.
    std::vector<Strip> strips;
    strips.swap(m_strips);
    for (Strip& s : strips)
        if (s.page)
            s.page->Deactivate();
    strips.clear();
}

void CRackCtrl::Build() {
    if (!m_buddy)
        return;
    long n = 0;
    m_buddy->GetStripCount(&n);
    QWidget* window = Host() ? Host()->Window() : nullptr;
    LONG top = 0;
    for (long i = 0; i < n; ++i) {
        Strip strip;
        m_buddy->CreateStripPage(i, strip.page.GetAddressOf());
        long h = 0;
        m_buddy->GetStripHeight(i, &h);
        strip.rect = RECT{0, top, Width(), LONG(top + h)};
        if (strip.page && window && SUCCEEDED(strip.page->Activate(window, &strip.rect, FALSE)))
            strip.page->Show(SW_SHOW);
        m_strips.push_back(std::move(strip));
        top += h;
    }
    RequestRedraw();
}

HRESULT CRackCtrl::ScrollUpdate() {
    if (!m_buddy)
        return S_OK;
    long offset = 0;
    m_buddy->GetScrollOffset(&offset);
    LONG top = -offset;
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        long h = 0;
        m_buddy->GetStripHeight(long(i), &h);
        Strip& s = m_strips[i];
        s.rect = RECT{0, top, Width(), LONG(top + h)};
        if (s.page && SUCCEEDED(s.page->Move(&s.rect)))
            s.page->Show(SW_SHOW);
        top += h;
    }
    RequestRedraw();
    return S_OK;
}

void CRackCtrl::SetSize(int width, int height) {
    CControl::SetSize(width, height);
    for (Strip& s : m_strips) {
        s.rect.right = width;
        if (s.page)
            s.page->Move(&s.rect);
    }
}

void CRackCtrl::OnDraw(QPainter& p, const ui::Rect& r) {
    p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), kBackground);
}

std::string CRackCtrl::StateText() {
    std::string out;
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        const Strip& s = m_strips[i];
        out += "strip " + std::to_string(i) + " " + std::to_string(s.rect.top) + " " + std::to_string(s.rect.bottom);
        ComPtr<IReplayState> state;
        if (s.page && SUCCEEDED(s.page->QueryInterface(uuidof<IReplayState>(), state.GetVoidAddress())))
            out += " " + state->StateText();
        out += "\n";
    }
    return out;
}
