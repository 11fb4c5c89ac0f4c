// The effect chain and effect settings dialogs with their preset dialogs.
#include "EffectsDlg.h"

#include "activex/qt/DialogPage.h"
#include "com/Com.h"
#include "com/PropertyPages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace fenmarrow {
namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.c_str());
}

// One icon of the strip with its magenta made transparent.
QIcon EffectIcon(int index) {
    QImage icon = EffectIconStrip().copy(32 * index, 0, 32, 32).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((icon.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                icon.setPixel(x, y, 0);
    return QIcon(QPixmap::fromImage(icon));
}

QListWidget* ReportList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(32, 32));
    list->setMinimumWidth(200);
    return list;
}

} // namespace

QImage EffectIconStrip() {
    QImage strip(128, 32, QImage::Format_RGB888);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(28, 64, 132), accent(240, 150, 40);
    // Echo: a bar and two fading repeats.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(5 + 9 * i, 6 + 5 * i, 6, 20 - 10 * i / 1), i == 0 ? ink : i == 1 ? QColor(70, 110, 180) : QColor(140, 170, 220));
    // Reverb: nested arcs.
    p.setPen(QPen(ink, 2));
    for (int r = 4; r <= 14; r += 5)
        p.drawArc(QRect(32 + 4 + 14 - r, 16 - r, 2 * r, 2 * r), 300 * 16, 120 * 16);
    p.fillRect(QRect(36, 12, 5, 8), accent);
    // Equaliser: ten bars.
    const int heights[] = {12, 18, 22, 16, 10, 14, 20, 24, 18, 12};
    for (int i = 0; i < 10; ++i)
        p.fillRect(QRect(64 + 2 + 3 * i, 28 - heights[i], 2, heights[i]), i % 2 ? accent : ink);
    // Optimiser: a wave flattened under a line.
    p.setPen(QPen(accent, 2));
    p.drawLine(97, 8, 126, 8);
    p.drawLine(97, 24, 126, 24);
    p.setPen(QPen(ink, 2));
    QPoint last(97, 16);
    for (int x = 98; x <= 126; ++x) {
        const QPoint pt(x, 16 + int(std::lround(7.0 * std::sin((x - 97) / 3.0))));
        p.drawLine(last, pt);
        last = pt;
    }
    return strip;
}

// ---- the chain dialog ---------------------------------------------------------------------------

CEffectsDlg::CEffectsDlg(IAbstractData* track, ITimeline* timeline, QWidget* parent, EffectCreator create)
    : QDialog(parent), editor_(track, std::move(create)), timeline_(timeline) {
    setWindowTitle(QStringLiteral("Editar efectos"));
    chain_ = ReportList(this);
    chain_->setObjectName(QStringLiteral("1061"));
    chain_->installEventFilter(this); // the Delete key in the chain list
    available_ = ReportList(this);
    available_->setObjectName(QStringLiteral("1062"));
    for (std::size_t i = 0; i < kAvailableEffects.size(); ++i)
        available_->addItem(new QListWidgetItem(EffectIcon(int(i)), Q(kAvailableEffects[i].name)));
    available_->setCurrentRow(0);
    auto* add = new QPushButton(QStringLiteral("<< Añadir efecto"), this);
    auto* remove = new QPushButton(QStringLiteral("Eliminar efecto"), this);
    auto* edit = new QPushButton(QStringLiteral("Editar ajustes…"), this);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Efectos para pistas:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Efectos disponibles:"), this), 0, 2);
    grid->addWidget(chain_, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addWidget(edit);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(available_, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
    ShowChain();
}

int CEffectsDlg::exec() {
    if (!editor_.ReadError().empty())
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMessageBox::warning(this, QStringLiteral("Fenmarrow"),
                                     QStringLiteral("No se puede leer la cadena de efectos de la pista (%1). Se "
                                                    "muestran los efectos anteriores; Aceptar guarda solo esos.")
                                         .arg(Q(editor_.ReadError())));
            },
            Qt::QueuedConnection);
    return QDialog::exec();
}

void CEffectsDlg::ShowChain() {
    chain_->clear();
    for (const EFFECTINFO& e : editor_.Chain())
        chain_->addItem(new QListWidgetItem(EffectIcon(e.index), available_->item(e.index)->text()));
}

void CEffectsDlg::OnAdd() {
    editor_.Add(available_->currentRow());
    ShowChain();
}

void CEffectsDlg::OnRemove() {
    editor_.Remove(chain_->currentRow());
    ShowChain();
}

void CEffectsDlg::OnEdit() {
    const int row = chain_->currentRow();
    if (!editor_.Effect(row))
        return;
    CApplyTransformDlg settings(editor_.Effect(row), editor_.Chain()[std::size_t(row)].clsid, this);
    settings.exec();
}

void CEffectsDlg::accept() {
    editor_.Commit(timeline_.Get());
    QDialog::accept();
}

bool CEffectsDlg::eventFilter(QObject* watched, QEvent* e) {
    if (watched == chain_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        OnRemove();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---- the settings dialog ------------------------------------------------------------------------

namespace {

constexpr int kPlaceholderWidth = ax::DialogX(200); // placeholder 1037, one dialog unit high
constexpr int kPageMargin = 4;
constexpr ULONG kMaxPages = 32;

// The effect's page classes: those of ISpecifyPropertyPages, replaced by those of IAudioEffect
// when it names any.
std::vector<CLSID> PageClasses(IUnknown* effect) {
    std::vector<CLSID> classes;
    auto take = [&classes](auto* from) {
        CAUUID list{0, nullptr};
        if (!from || FAILED(from->GetPages(&list)))
            return;
        if (list.cElems && list.pElems)
            classes.assign(list.pElems, list.pElems + std::min(list.cElems, kMaxPages));
        CoTaskMemFree(list.pElems);
    };
    take(ComPtr<IUnknown>(effect).As<ISpecifyPropertyPages>().Get());
    take(ComPtr<IUnknown>(effect).As<IAudioEffect>().Get());
    return classes;
}

} // namespace

STDMETHODIMP CApplyTransformDlg::XPropertyPageSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != uuidof<IPropertyPageSite>())
        return E_NOINTERFACE;
    *ppv = static_cast<IPropertyPageSite*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP CApplyTransformDlg::XPropertyPageSite::GetLocaleID(LCID* locale) {
    if (!locale)
        return E_POINTER;
    *locale = LOCALE_USER_DEFAULT;
    return S_OK;
}

STDMETHODIMP CApplyTransformDlg::XPropertyPageSite::GetPageContainer(IUnknown** container) {
    if (container)
        *container = nullptr;
    return E_NOTIMPL;
}

CApplyTransformDlg::CApplyTransformDlg(IUnknown* effect, const CLSID& clsid, QWidget* parent)
    : QDialog(parent), effect_(effect), presets_(effect, clsid) {
    setWindowTitle(QStringLiteral("Agregar efecto"));
    CreatePages();
    presets_.SettingsBytes(opening_);
    presets_.LoadLastSettings(); // a missing or broken value leaves the effect as it is

    presetList_ = new QComboBox(this);
    presetList_->setObjectName(QStringLiteral("1028"));
    auto* add = new QPushButton(QStringLiteral("Agregar..."), this);
    auto* remove = new QPushButton(QStringLiteral("Quitar…"), this);
    connect(add, &QPushButton::clicked, this, [this] { OnAddPreset(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemovePreset(); });
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("1042"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // The page rectangle: at the placeholder's corner, as wide as it or the widest page, as high
    // as the highest page; the page area grows around it.
    LONG width = kPlaceholderWidth, height = 0;
    for (const HostedPage& p : pages_) {
        width = std::max(width, p.size.cx);
        height = std::max(height, p.size.cy);
        tabs_->addTab(QString::fromStdU16String(p.title));
    }
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("1037"));
    area->setFrameShape(QFrame::StyledPanel);
    area->setFixedSize(int(width) + 2 * kPageMargin, int(std::max(height, LONG(ax::DialogY(1)))) + 2 * kPageMargin);
    pageArea_ = area;
    pageRect_ = RECT{kPageMargin, kPageMargin, kPageMargin + width, kPageMargin + height};
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Elemento predefinido:"), this));
    top->addWidget(presetList_, 1);
    top->addWidget(add);
    top->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    auto* pages = new QVBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(tabs_);
    pages->addWidget(area);
    layout->addLayout(pages);
    layout->addWidget(buttons);

    if (!pages_.empty())
        ActivatePage(0);
    FillPresetList();
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { OnTabChanged(index); });
    connect(presetList_, &QComboBox::activated, this, [this](int index) {
        presets_.Choose(index);
        // The pages read the effect when they are activated: the active one shows the preset.
        if (const int shown = active_; shown >= 0) {
            DeactivatePage();
            ActivatePage(shown);
        }
    });
}

CApplyTransformDlg::~CApplyTransformDlg() {
    DeactivatePage();
    for (HostedPage& p : pages_) {
        p.page->SetObjects(0, nullptr);
        p.page->SetPageSite(nullptr);
    }
    pages_.clear();
}

void CApplyTransformDlg::CreatePages() {
    for (const CLSID& page : PageClasses(effect_.Get())) {
        ComPtr<IPropertyPage> created;
        if (FAILED(CoCreateInstance(page, nullptr, CLSCTX_INPROC_SERVER, uuidof<IPropertyPage>(),
                                    created.GetVoidAddress())) ||
            !created)
            continue; // a page that cannot be made is left out
        IUnknown* objects[] = {effect_.Get()};
        PROPPAGEINFO info;
        if (FAILED(created->SetPageSite(&site_)) || FAILED(created->SetObjects(1, objects)) ||
            FAILED(created->GetPageInfo(&info))) {
            created->SetObjects(0, nullptr);
            created->SetPageSite(nullptr);
            continue;
        }
        HostedPage hosted{created, info.pszTitle ? std::u16string(reinterpret_cast<const char16_t*>(info.pszTitle)) : u"",
                          SIZE{std::clamp<LONG>(info.size.cx, 0, 4096), std::clamp<LONG>(info.size.cy, 0, 4096)}};
        CoTaskMemFree(info.pszTitle);
        CoTaskMemFree(info.pszDocString);
        CoTaskMemFree(info.pszHelpFile);
        pages_.push_back(std::move(hosted));
    }
}

void CApplyTransformDlg::ActivatePage(int index) {
    if (index < 0 || std::size_t(index) >= pages_.size())
        return;
    IPropertyPage* page = pages_[std::size_t(index)].page.Get();
    if (SUCCEEDED(page->Activate(pageArea_, &pageRect_, FALSE)))
        page->Show(SW_SHOW);
    active_ = index;
}

void CApplyTransformDlg::DeactivatePage() {
    if (active_ >= 0 && std::size_t(active_) < pages_.size())
        pages_[std::size_t(active_)].page->Deactivate();
    active_ = -1;
}

void CApplyTransformDlg::OnTabChanged(int index) {
    if (index == active_ || index < 0)
        return;
    DeactivatePage();
    ActivatePage(index);
}

void CApplyTransformDlg::FillPresetList() {
    presetList_->clear();
    for (const std::string& entry : presets_.ListEntries())
        presetList_->addItem(Q(entry));
    presetList_->setCurrentIndex(-1);
}

void CApplyTransformDlg::OnAddPreset() {
    CAddPresetDlg name(this);
    if (name.exec() != QDialog::Accepted || name.Name().empty())
        return;
    presets_.SaveSettings(kPresetsKey, name.Name(), false, [this] {
        return QMessageBox::question(this, QStringLiteral("Fenmarrow"),
                                     QStringLiteral("Ya existe un elemento predefinido con ese nombre. ¿Quiere "
                                                    "sobrescribirlo?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
    FillPresetList();
}

void CApplyTransformDlg::OnRemovePreset() {
    CRemovePresetDlg pick(presets_.UserPresetNames(), this);
    if (pick.exec() != QDialog::Accepted || pick.Name().empty())
        return;
    presets_.RemovePreset(pick.Name());
    FillPresetList();
}

void CApplyTransformDlg::accept() {
    presets_.SaveLastSettings();
    QDialog::accept();
}

void CApplyTransformDlg::reject() {
    presets_.LoadBytes(opening_); // the pages changed the live effect: Cancel undoes that
    QDialog::reject();
}

CAddPresetDlg::CAddPresetDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Agregar elemento predefinido"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("1061"));
    edit_->setMaxLength(80);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Añadir"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nombre de elemento predefinido:"), this));
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

std::string CAddPresetDlg::Name() const {
    return edit_->text().toStdString();
}

CRemovePresetDlg::CRemovePresetDlg(const std::vector<std::string>& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Quitar elemento predefinido"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1028"));
    for (const std::string& n : names)
        list_->addItem(Q(n));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Quitar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nombres de elementos predefinidos:"), this));
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

std::string CRemovePresetDlg::Name() const {
    return list_->currentItem() ? list_->currentItem()->text().toStdString() : std::string();
}

} // namespace fenmarrow
