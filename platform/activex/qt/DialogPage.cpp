// The dialog property page: activation, layout in dialog units and the page's life as a widget.
#include "DialogPage.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

#include <cstring>

namespace ax {

QRect DialogRect(int x, int y, int cx, int cy) {
    return QRect(DialogX(x), DialogY(y), DialogX(cx), DialogY(cy));
}

PageDialog::PageDialog(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void PageDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (paintBackground)
        paintBackground(p, rect());
    else
        p.fillRect(rect(), palette().window());
}

void PageDialog::closeEvent(QCloseEvent* e) {
    e->ignore();
}

CDialogPage::CDialogPage(std::u16string title, int dluWidth, int dluHeight)
    : m_title(std::move(title)), m_cx(dluWidth), m_cy(dluHeight) {}

CDialogPage::~CDialogPage() {
    if (m_dialog)
        delete m_dialog.data();
}

STDMETHODIMP CDialogPage::SetPageSite(IPropertyPageSite* site) {
    m_site = ComPtr<IPropertyPageSite>(site);
    return S_OK;
}

STDMETHODIMP CDialogPage::Activate(QWidget* parent, const RECT* rect, BOOL) {
    if (!parent || !rect)
        return E_POINTER;
    if (m_dialog)
        return E_UNEXPECTED;
    m_alive = std::make_shared<bool>(true);
    m_dialog = new PageDialog(parent);
    m_dialog->hide();
    m_dialog->setGeometry(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    OnInitDialog();
    return S_OK;
}

STDMETHODIMP CDialogPage::Deactivate() {
    if (!m_dialog)
        return S_OK;
    OnDestroyDialog();
    *m_alive = false; // events still under way reach the page no more
    m_controls.clear();
    m_texts.clear();
    // Deactivation may come from inside an event of one of the dialog's controls: the widget
    // goes once that event has returned.
    PageDialog* dialog = m_dialog.data();
    m_dialog = nullptr;
    dialog->hide();
    dialog->deleteLater();
    return S_OK;
}

STDMETHODIMP CDialogPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info)
        return E_POINTER;
    const std::size_t bytes = (m_title.size() + 1) * sizeof(char16_t);
    auto* title = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!title)
        return E_OUTOFMEMORY;
    std::memcpy(title, m_title.c_str(), bytes);
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = title;
    info->size = SIZE{DialogX(m_cx), DialogY(m_cy)};
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
}

STDMETHODIMP CDialogPage::SetObjects(ULONG count, IUnknown** objects) {
    if (count && !objects)
        return E_POINTER;
    m_objects.clear();
    for (ULONG i = 0; i < count; ++i)
        m_objects.emplace_back(objects[i]);
    return S_OK;
}

STDMETHODIMP CDialogPage::Show(UINT command) {
    if (!m_dialog)
        return E_UNEXPECTED;
    m_dialog->setVisible(command != SW_HIDE);
    return S_OK;
}

STDMETHODIMP CDialogPage::Move(const RECT* rect) {
    if (!rect)
        return E_POINTER;
    if (!m_dialog)
        return E_UNEXPECTED;
    m_dialog->setGeometry(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    return S_OK;
}

STDMETHODIMP CDialogPage::Apply() {
    SetDirty(false);
    return S_OK;
}

void CDialogPage::SetDirty(bool dirty) {
    m_dirty = dirty;
    if (m_site)
        m_site->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

ControlSite* CDialogPage::Control(int id) const {
    for (ControlSite* site : m_controls)
        if (site->ControlId() == id)
            return site;
    return nullptr;
}

QLabel* CDialogPage::Text(int id) const {
    for (QLabel* label : m_texts)
        if (label->property("controlId").toInt() == id)
            return label;
    return nullptr;
}

ControlSite* CDialogPage::AddControl(REFCLSID clsid, int id, const QRect& dlu, const std::vector<BYTE>* init,
                                     HRESULT* hr) {
    HRESULT local = S_OK;
    HRESULT& result = hr ? *hr : local;
    if (!m_dialog) {
        result = E_UNEXPECTED;
        return nullptr;
    }
    ControlSite* site = ControlSite::Create(m_dialog.data(), clsid, id,
                                            DialogRect(dlu.x(), dlu.y(), dlu.width(), dlu.height()), &result);
    if (!site)
        return nullptr;
    if (init && FAILED(result = site->ApplyInitData(*init))) {
        delete site;
        return nullptr;
    }
    m_controls.push_back(site);
    return site;
}

void CDialogPage::SinkEvents(ControlSite* site, ControlSite::EventHandler handler) {
    if (!site)
        return;
    site->SetEventHandler([alive = m_alive, handler = std::move(handler)](int id, DISPID event, const DISPPARAMS& args) {
        if (*alive)
            handler(id, event, args);
    });
}

QLabel* CDialogPage::AddText(int id, const QRect& dlu, const QString& text) {
    if (!m_dialog)
        return nullptr;
    auto* label = new QLabel(text, m_dialog.data());
    label->setProperty("controlId", id);
    label->setObjectName(QStringLiteral("text-%1").arg(id));
    label->setGeometry(DialogRect(dlu.x(), dlu.y(), dlu.width(), dlu.height()));
    label->show();
    m_texts.push_back(label);
    return label;
}

} // namespace ax
