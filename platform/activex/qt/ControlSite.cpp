// The Qt host of controls and its event sink.
#include "ControlSite.h"

#include "activex/EventSink.h"
#include "com/Com.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace ax {
namespace {

// Receives the control's events (as its event interface) and its edit requests.
class CSiteSink : public CEventSinkBase<IPropertyNotifySink> {
public:
    CSiteSink(ControlSite* site, const IID& events) : CEventSinkBase(events), m_site(site) {}
    void Detach() { m_site = nullptr; }

    STDMETHODIMP OnChanged(DISPID) override { return S_OK; }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

protected:
    void OnEvent(DISPID id, const DISPPARAMS& args) override {
        if (m_site)
            m_site->DeliverEvent(id, args);
    }

private:
    ControlSite* m_site;
};

unsigned ModifiersOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? ModShift : ModNone) | (m & Qt::ControlModifier ? ModCtrl : ModNone);
}

} // namespace

Key KeyFromQt(int k) {
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Space:
        return Key::Space;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Insert:
        return Key::Insert;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    default:
        return Key::Other;
    }
}

ControlSite::ControlSite(QWidget* parent, int controlId) : QWidget(parent), m_controlId(controlId) {
    setAttribute(Qt::WA_OpaquePaintEvent); // the control paints every pixel
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

ControlSite* ControlSite::Create(QWidget* parent, REFCLSID clsid, int controlId, const QRect& geometry, HRESULT* hr) {
    HRESULT local = S_OK;
    HRESULT& result = hr ? *hr : local;
    ComPtr<IUnknown> unknown;
    result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, unknown.GetVoidAddress());
    if (FAILED(result))
        return nullptr;
    ComPtr<IAxControl> control;
    if (FAILED(result = unknown->QueryInterface(uuidof<IAxControl>(), control.GetVoidAddress())))
        return nullptr;
    ComPtr<IDispatch> dispatch;
    if (FAILED(result = unknown->QueryInterface(uuidof<IDispatch>(), dispatch.GetVoidAddress())))
        return nullptr;
    auto* site = new ControlSite(parent, controlId);
    site->m_unknown = unknown;
    site->m_control = control;
    site->m_dispatch = dispatch;
    site->setGeometry(geometry);
    control->SetSize(geometry.width(), geometry.height());
    control->SetHost(site);
    const ClassDesc& desc = control->Description();
    auto sink = core::MakeCom<CSiteSink>(site, desc.HasEvents() ? desc.eventIid : IID_IDispatch);
    site->m_sink = ComPtr<IUnknown>(static_cast<IUnknown*>(static_cast<IDispatch*>(sink.Get())));
    ComPtr<IConnectionPointContainer> cpc;
    if (SUCCEEDED(unknown->QueryInterface(uuidof<IConnectionPointContainer>(), cpc.GetVoidAddress()))) {
        for (const IID& iid : {desc.eventIid, uuidof<IPropertyNotifySink>()}) {
            ComPtr<IConnectionPoint> cp;
            DWORD cookie = 0;
            if (SUCCEEDED(cpc->FindConnectionPoint(iid, cp.GetAddressOf())) &&
                SUCCEEDED(cp->Advise(site->m_sink.Get(), &cookie)))
                site->m_connections.push_back({cp, cookie});
        }
    }
    site->show();
    result = S_OK;
    return site;
}

ControlSite::~ControlSite() {
    for (auto& [cp, cookie] : m_connections)
        cp->Unadvise(cookie);
    if (m_sink)
        static_cast<CSiteSink*>(static_cast<IDispatch*>(m_sink.Get()))->Detach();
    if (m_control)
        m_control->SetHost(nullptr);
}

HRESULT ControlSite::ApplyInitData(const std::vector<BYTE>& stream) {
    ComPtr<IPersistStreamInit> persist;
    HRESULT hr = m_unknown->QueryInterface(uuidof<IPersistStreamInit>(), persist.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    ComPtr<IStream> s = core::CreateMemoryStream(stream.data(), stream.size());
    hr = persist->Load(s.Get());
    m_control->SetSize(width(), height()); // the dialog's geometry wins over the stored extent
    update();
    return hr;
}

void ControlSite::DeliverEvent(DISPID id, const DISPPARAMS& args) {
    if (m_handler)
        m_handler(m_controlId, id, args);
}

void ControlSite::InvalidateControl() {
    if (isVisible())
        update();
    else
        ++m_viewChanges;
}

void ControlSite::SetCapture(bool capture) {
    if (capture)
        grabMouse();
    else
        releaseMouse();
}

void ControlSite::OpenEdit(int controlId, const ui::Rect& where, const std::string& text, int fontHeight) {
    CloseEdit();
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(controlId));
    m_edit->setGeometry(where.left, where.top, where.Width(), where.Height());
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPixelSize(fontHeight * 2048 / 2288);
    m_edit->setFont(f);
    m_edit->setText(QString::fromStdString(text));
    m_edit->installEventFilter(this);
    m_edit->show();
    m_edit->setFocus();
}

std::string ControlSite::EditText() {
    return m_edit ? m_edit->text().left(49).toStdString() : std::string();
}

void ControlSite::CloseEdit() {
    if (!m_edit)
        return;
    m_edit->removeEventFilter(this);
    m_edit->hide();
    m_edit->deleteLater();
    m_edit = nullptr;
    setFocus();
}

bool ControlSite::eventFilter(QObject* watched, QEvent* e) {
    if (m_edit && watched == m_edit && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
            // Posted to the control, as the edit message is: the edit box closes after its event.
            const Key key = KeyFromQt(k);
            QTimer::singleShot(0, this, [this, key] {
                m_control->KeyDown(key, ModNone);
                update();
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void ControlSite::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_control->Draw(p);
}

void ControlSite::resizeEvent(QResizeEvent*) {
    m_control->SetSize(width(), height());
}

void ControlSite::Mouse(MouseAction action, QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    m_control->Mouse({action, {at.x(), at.y()}, ModifiersOf(e->modifiers())});
    UpdateCursor({at.x(), at.y()});
}

void ControlSite::mousePressEvent(QMouseEvent* e) {
    Mouse(e->button() == Qt::RightButton ? MouseAction::RightDown : MouseAction::LeftDown, e);
}
void ControlSite::mouseMoveEvent(QMouseEvent* e) {
    Mouse(MouseAction::Move, e);
}
void ControlSite::mouseReleaseEvent(QMouseEvent* e) {
    Mouse(e->button() == Qt::RightButton ? MouseAction::RightUp : MouseAction::LeftUp, e);
}
void ControlSite::mouseDoubleClickEvent(QMouseEvent* e) {
    Mouse(MouseAction::DoubleClick, e);
}

void ControlSite::wheelEvent(QWheelEvent* e) {
    m_control->Wheel(e->angleDelta().y());
    e->accept();
}

void ControlSite::keyPressEvent(QKeyEvent* e) {
    const Key k = KeyFromQt(e->key());
    if (k == Key::Other || !m_control->KeyDown(k, ModifiersOf(e->modifiers())))
        QWidget::keyPressEvent(e);
}

bool ControlSite::event(QEvent* e) {
    // Arrow keys belong to controls that ask for them (the dialog would otherwise move the focus).
    if (e->type() == QEvent::ShortcutOverride && m_control->WantsArrowKeys()) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void ControlSite::focusInEvent(QFocusEvent*) {
    m_control->Focus(true);
}

void ControlSite::focusOutEvent(QFocusEvent*) {
    if (!m_edit)
        m_control->Focus(false);
}

void ControlSite::UpdateCursor(ui::Point at) {
    switch (m_control->Cursor(at)) {
    case CursorShape::Hand:
        setCursor(Qt::PointingHandCursor);
        break;
    case CursorShape::SizeHorizontal:
        setCursor(Qt::SizeHorCursor);
        break;
    case CursorShape::SizeVertical:
        setCursor(Qt::SizeVerCursor);
        break;
    case CursorShape::Cross:
        setCursor(Qt::CrossCursor);
        break;
    case CursorShape::Drop:
        setCursor(Qt::DragCopyCursor);
        break;
    case CursorShape::NoDrop:
        setCursor(Qt::ForbiddenCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

} // namespace ax
