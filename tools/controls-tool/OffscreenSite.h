// An off-screen site for one control: it keeps the control's size, paints it into an image (with
// the child windows of a composite control), holds the inline edit box as text, and prints every
// event the control fires.
#pragma once

#include "activex/Control.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <ostream>
#include <string>

namespace tool {

class OffscreenSite : public ax::ControlHost {
public:
    OffscreenSite(ax::CControl& control, std::ostream& events);
    ~OffscreenSite() override;

    QImage Shot();

    bool EditOpen() const { return m_editOpen; }
    void SetEditText(std::string text) { m_editText = std::move(text); }

    // ax::ControlHost
    void InvalidateControl() override { ++m_invalidations; }
    void SetCapture(bool capture) override { m_capture = capture; }
    void TakeFocus() override;
    void OpenEdit(int, const ui::Rect&, const std::string& text, int) override;
    std::string EditText() override { return m_editText; }
    void CloseEdit() override { m_editOpen = false; }
    // A hidden widget of the control's size for the child windows of a composite control.
    QWidget* Window() override;

private:
    ax::CControl& m_control;
    ComPtr<IUnknown> m_sink;
    DWORD m_cookie = 0;
    ComPtr<IConnectionPoint> m_point;
    bool m_editOpen = false, m_capture = false, m_focus = false;
    std::string m_editText;
    int m_invalidations = 0;
    std::unique_ptr<QWidget> m_window;
};

} // namespace tool
