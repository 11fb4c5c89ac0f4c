// ax::ControlSite: the host side of a control over Qt Widgets. It creates a control by class
// identifier as a child widget of a host widget (shown, painted only by the control), applies a
// dialog's initialisation-data record, forwards mouse, wheel, keys (arrows included), focus and
// capture, keeps the inline edit box (a line edit with the control id, whose Enter and Escape
// reach the control as key-downs), answers the control's edit requests and hands its events to
// the host by (control id, dispatch identifier).
#pragma once

#include "activex/Control.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;

namespace ax {

class ControlSite : public QWidget, public ControlHost {
public:
    using EventHandler = std::function<void(int controlId, DISPID id, const DISPPARAMS& args)>;

    // Creates the control as a child of `parent` at `geometry`; null with *hr on failure.
    static ControlSite* Create(QWidget* parent, REFCLSID clsid, int controlId, const QRect& geometry,
                               HRESULT* hr = nullptr);
    ~ControlSite() override;

    // The data of one initialisation record (32-bit zero, then the property stream).
    HRESULT ApplyInitData(const std::vector<BYTE>& stream);
    void SetEventHandler(EventHandler handler) { m_handler = std::move(handler); }

    int ControlId() const { return m_controlId; }
    IDispatch* Dispatch() const { return m_dispatch.Get(); }
    IAxControl* Control() const { return m_control.Get(); }
    // Redraw requests made while the widget was hidden (the view sink's notifications).
    int ViewChanges() const { return m_viewChanges; }

    // ControlHost
    void InvalidateControl() override;
    void SetCapture(bool capture) override;
    void TakeFocus() override { setFocus(Qt::MouseFocusReason); }
    void OpenEdit(int controlId, const ui::Rect& where, const std::string& text, int fontHeight) override;
    std::string EditText() override;
    void CloseEdit() override;
    QWidget* Window() override { return this; }

    // Called by the event sink.
    void DeliverEvent(DISPID id, const DISPPARAMS& args);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ControlSite(QWidget* parent, int controlId);
    void Mouse(MouseAction action, QMouseEvent* e);
    void UpdateCursor(ui::Point at);

    int m_controlId;
    ComPtr<IUnknown> m_unknown;
    ComPtr<IAxControl> m_control;
    ComPtr<IDispatch> m_dispatch;
    ComPtr<IUnknown> m_sink;
    std::vector<std::pair<ComPtr<IConnectionPoint>, DWORD>> m_connections;
    EventHandler m_handler;
    QLineEdit* m_edit = nullptr;
    int m_viewChanges = 0;
};

// Qt keys to the control's keys.
Key KeyFromQt(int qtKey);

} // namespace ax
