// The off-screen site and its event sink.
#include "OffscreenSite.h"

#include "activex/EventSink.h"
#include "core/Text.h"

#include <QPainter>

#include <cstdio>

namespace tool {
namespace {

class CEventPrinter : public ax::CEventSinkBase<> {
public:
    CEventPrinter(const ax::ClassDesc& desc, std::ostream& out) : CEventSinkBase(desc.eventIid), m_desc(desc), m_out(out) {}

protected:
    void OnEvent(DISPID id, const DISPPARAMS& params) override {
        std::string name = "dispid" + std::to_string(id);
        for (const auto& e : m_desc.events)
            if (e.id == id)
                name = e.name;
        std::string line = "event " + name;
        for (UINT i = params.cArgs; i-- > 0;)
            line += " " + Text(params.rgvarg[i]);
        m_out << line << "\n";
        m_out.flush();
    }

private:
    static std::string Text(const VARIANT& v) {
        char buf[64];
        switch (v.vt) {
        case VT_I2:
            return std::to_string(v.iVal);
        case VT_I4:
        case VT_INT:
            return std::to_string(v.lVal);
        case VT_UI4:
        case VT_UINT:
            return std::to_string(v.ulVal);
        case VT_I8:
            return std::to_string(v.llVal);
        case VT_BOOL:
            return std::to_string(v.boolVal);
        case VT_R4:
            std::snprintf(buf, sizeof buf, "%g", double(v.fltVal));
            return buf;
        case VT_R8:
            std::snprintf(buf, sizeof buf, "%g", v.dblVal);
            return buf;
        case VT_BSTR:
            return core::BstrToUtf8(v.bstrVal);
        case VT_UNKNOWN:
        case VT_DISPATCH:
            return "unk";
        default:
            return "?";
        }
    }

    const ax::ClassDesc& m_desc;
    std::ostream& m_out;
};

} // namespace

OffscreenSite::OffscreenSite(ax::CControl& control, std::ostream& events) : m_control(control) {
    m_control.SetHost(this);
    const ax::ClassDesc& desc = control.Description();
    if (!desc.HasEvents())
        return;
    auto printer = core::MakeCom<CEventPrinter>(desc, events);
    m_sink = ComPtr<IUnknown>(static_cast<IUnknown*>(printer.Get()));
    ComPtr<IConnectionPointContainer> cpc;
    if (SUCCEEDED(control.QueryInterface(uuidof<IConnectionPointContainer>(), cpc.GetVoidAddress())) &&
        SUCCEEDED(cpc->FindConnectionPoint(desc.eventIid, m_point.GetAddressOf())))
        m_point->Advise(m_sink.Get(), &m_cookie);
}

OffscreenSite::~OffscreenSite() {
    if (m_point && m_cookie)
        m_point->Unadvise(m_cookie);
    m_control.SetHost(nullptr);
}

QImage OffscreenSite::Shot() {
    ui::Point size = m_control.Size();
    QImage img(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    m_control.Draw(p);
    if (m_window) {
        m_window->resize(img.size());
        m_window->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    p.end();
    return img;
}

QWidget* OffscreenSite::Window() {
    if (!m_window) {
        m_window = std::make_unique<QWidget>();
        const ui::Point size = m_control.Size();
        m_window->resize(size.x, size.y);
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return m_window.get();
}

void OffscreenSite::TakeFocus() {
    if (!m_focus) {
        m_focus = true;
        m_control.Focus(true);
    }
}

void OffscreenSite::OpenEdit(int, const ui::Rect&, const std::string& text, int) {
    m_editOpen = true;
    m_editText = text;
}

} // namespace tool
