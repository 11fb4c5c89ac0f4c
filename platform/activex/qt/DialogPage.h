// ax::CDialogPage: the framework's property-page behaviour over a dialog laid out in dialog
// units. Activate creates the dialog as a child widget of the given parent in the rectangle
// (hidden until Show), the derived page fills it in OnInitDialog (controls hosted by class
// identifier from their initialisation data, static texts); Move, Show and Deactivate act on
// that widget. Dialog base units are fixed at 6 x 13 pixels (those of "MS Shell Dlg" 8 pt at 96
// dpi), so dialogs look alike whatever the fonts of the machine.
#pragma once

#include "activex/PropertyPage.h"
#include "activex/qt/ControlSite.h"
#include "core/ComObject.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace ax {

constexpr int kDialogBaseX = 6, kDialogBaseY = 13;

// Dialog units to pixels (horizontal x * 6 / 4, vertical y * 13 / 8, truncated).
constexpr int DialogX(int x) { return x * kDialogBaseX / 4; }
constexpr int DialogY(int y) { return y * kDialogBaseY / 8; }
QRect DialogRect(int x, int y, int cx, int cy);

// A page's dialog window: its background painted by the page, never closed by the keyboard or
// the system menu.
class PageDialog : public QWidget {
public:
    explicit PageDialog(QWidget* parent);
    std::function<void(QPainter&, const QRect&)> paintBackground;

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;
};

class CDialogPage : public core::ComObject<IPropertyPage> {
public:
    // The dialog's title and size in dialog units.
    CDialogPage(std::u16string title, int dluWidth, int dluHeight);
    ~CDialogPage() override;

    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(QWidget* parent, const RECT* rect, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(const RECT* rect) override;
    STDMETHODIMP IsPageDirty() override { return m_dirty ? S_OK : S_FALSE; }
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }

    // The dialog while active, else null.
    PageDialog* Dialog() const { return m_dialog.data(); }
    // A hosted control of the dialog by its id, or null.
    ControlSite* Control(int id) const;
    QLabel* Text(int id) const;

protected:
    // Fills the freshly created dialog.
    virtual void OnInitDialog() = 0;
    // The dialog is about to go.
    virtual void OnDestroyDialog() {}

    // Hosts a control of the dialog at a rectangle in dialog units and applies its
    // initialisation data (when given); null with *hr when the class cannot be created.
    ControlSite* AddControl(REFCLSID clsid, int id, const QRect& dlu, const std::vector<BYTE>* init, HRESULT* hr = nullptr);
    // Connects a handler to a control's events for as long as the dialog is active.
    void SinkEvents(ControlSite* site, ControlSite::EventHandler handler);
    // A static text at a rectangle in dialog units.
    QLabel* AddText(int id, const QRect& dlu, const QString& text);

    IUnknown* Object(std::size_t i) const { return i < m_objects.size() ? m_objects[i].Get() : nullptr; }
    std::size_t ObjectCount() const { return m_objects.size(); }
    IPropertyPageSite* Site() const { return m_site.Get(); }
    void SetDirty(bool dirty);

private:
    std::u16string m_title;
    int m_cx, m_cy;
    ComPtr<IPropertyPageSite> m_site;
    std::vector<ComPtr<IUnknown>> m_objects;
    QPointer<PageDialog> m_dialog;
    std::vector<ControlSite*> m_controls;
    std::vector<QLabel*> m_texts;
    bool m_dirty = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(false);
};

} // namespace ax
