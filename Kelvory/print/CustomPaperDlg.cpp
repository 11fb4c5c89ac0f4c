// The paper setup dialog.
#include "CustomPaperDlg.h"

#include "PaperPresets.h"
#include "PrintSetup.h"

#include "core/HResult.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelvory {

namespace {

constexpr std::uint16_t kPaperCodes[] = {PAPER_A4, PAPER_LETTER, PAPER_LEGAL, PAPER_CUSTOM};
constexpr std::size_t kFactoryCount = 2;

QString Mm(double tenths) {
    return QString::number(tenths / 10.0, 'f', 1);
}

} // namespace

std::optional<double> ParseMillimetres(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

CCustomPaperDlg::CCustomPaperDlg(CPrintSetup& setup, CanvasSizes sizes, QWidget* parent)
    : QDialog(parent), m_setup(setup), m_sizes(sizes), m_settings(setup.ReadPaperSettings()) {
    setWindowTitle(QStringLiteral("Configuración de papel"));
    auto* grid = new QGridLayout;
    m_pPresets = new QComboBox;
    m_pPresets->setEditable(true);
    m_pPresets->setInsertPolicy(QComboBox::NoInsert);
    m_pMore = new QToolButton;
    m_pMore->setText(QStringLiteral("Más"));
    m_pMore->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_pMore);
    connect(menu->addAction(QStringLiteral("&Añadir elemento predefinido")), &QAction::triggered, this,
            [this] { OnAddPreset(); });
    connect(menu->addAction(QStringLiteral("Elimina&r elemento predefinido")), &QAction::triggered, this,
            [this] { OnDeletePreset(); });
    m_pMore->setMenu(menu);
    grid->addWidget(new QLabel(QStringLiteral("Elemento predefinido:")), 0, 0);
    grid->addWidget(m_pPresets, 0, 1, 1, 3);
    grid->addWidget(m_pMore, 0, 4);

    m_pOrientation = new QComboBox;
    m_pOrientation->addItems({QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
    m_pPaper = new QComboBox;
    m_pPaper->addItems({QStringLiteral("A4 (210 x 297 mm)"), QStringLiteral("Carta"), QStringLiteral("Legal"),
                        QStringLiteral("Personalizado")});
    grid->addWidget(new QLabel(QStringLiteral("Orientación:")), 1, 0);
    grid->addWidget(m_pOrientation, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Papel:")), 1, 2);
    grid->addWidget(m_pPaper, 1, 3, 1, 2);
    m_pCustomWidth = new QLineEdit;
    m_pCustomLength = new QLineEdit;
    grid->addWidget(new QLabel(QStringLiteral("Ancho (mm):")), 2, 0);
    grid->addWidget(m_pCustomWidth, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Largo (mm):")), 2, 2);
    grid->addWidget(m_pCustomLength, 2, 3);

    // Rows in the dialog's order: disc, inlay, booklet, back booklet.
    const std::pair<int, const char*> rows[] = {{3, "Imprimir disco"},
                                                {2, "Imprimir inlay"},
                                                {0, "Imprimir folleto"},
                                                {1, "Imprimir folleto trasero"}};
    int row = 3;
    for (const auto& [kind, label] : rows) {
        const auto k = static_cast<std::size_t>(kind);
        m_pPrint[k] = new QCheckBox(QString::fromUtf8(label));
        m_pX[k] = new QLineEdit;
        m_pY[k] = new QLineEdit;
        m_pX[k]->setMinimumWidth(70);
        m_pY[k]->setMinimumWidth(70);
        grid->addWidget(m_pPrint[k], row, 0);
        grid->addWidget(m_pX[k], row, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm desde la izquierda")), row, 2);
        grid->addWidget(m_pY[k], row, 3);
        grid->addWidget(new QLabel(QStringLiteral("mm desde arriba")), row, 4);
        connect(m_pPrint[k], &QCheckBox::clicked, this, [this, kind = kind](bool on) { OnPrintChecked(kind, on); });
        ++row;
    }
    m_pWarning = new QLabel;
    m_pWarning->setWordWrap(true);
    m_pWarning->setStyleSheet(QStringLiteral("color: #a00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CCustomPaperDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCustomPaperDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_pWarning);
    layout->addWidget(buttons);

    for (const FactoryPreset& f : FactoryPresets())
        m_pPresets->addItem(QString::fromStdU16String(f.name));
    for (const std::u16string& name : CPaperPresets::UserNames())
        m_pPresets->addItem(QString::fromStdU16String(name));
    m_pPresets->setCurrentIndex(-1);
    connect(m_pPresets, &QComboBox::activated, this, [this](int i) { OnPresetChosen(i); });
    connect(m_pPaper, &QComboBox::activated, this, [this](int i) { OnPaperChosen(i); });
    connect(m_pOrientation, &QComboBox::activated, this, [this](int i) { OnOrientationChosen(i); });
    for (QLineEdit* e : {m_pCustomWidth, m_pCustomLength})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (!m_refreshing && CommitEdits())
                UpdateWarning();
        });
    for (std::size_t k = 0; k < 4; ++k)
        for (QLineEdit* e : {m_pX[k], m_pY[k]})
            connect(e, &QLineEdit::editingFinished, this, [this] {
                if (!m_refreshing && CommitEdits())
                    UpdateWarning();
            });
    RefreshControls();
}

void CCustomPaperDlg::RefreshControls() {
    m_refreshing = true;
    int paper = 3;
    for (int i = 0; i < 3; ++i)
        if (m_settings.paperSize == kPaperCodes[i])
            paper = i;
    m_pPaper->setCurrentIndex(paper);
    if (m_settings.orientation == ORIENT_PORTRAIT || m_settings.orientation == ORIENT_LANDSCAPE)
        m_pOrientation->setCurrentIndex(m_settings.orientation - 1);
    const bool custom = paper == 3;
    m_pCustomWidth->setEnabled(custom);
    m_pCustomLength->setEnabled(custom);
    m_pCustomWidth->setText(QString::number(m_settings.paperWidth / 10));
    m_pCustomLength->setText(QString::number(m_settings.paperLength / 10));
    for (std::size_t k = 0; k < 4; ++k) {
        const bool on = m_settings.print[k] != 0;
        m_pPrint[k]->setChecked(on);
        m_pX[k]->setEnabled(on);
        m_pY[k]->setEnabled(on);
        m_pX[k]->setText(Mm(m_settings.x[k]));
        m_pY[k]->setText(Mm(m_settings.y[k]));
    }
    m_refreshing = false;
    UpdateWarning();
}

bool CCustomPaperDlg::CommitEdits() {
    CPaperSettings next = m_settings;
    if (m_pPaper->currentIndex() == 3) {
        const auto w = ParseMillimetres(m_pCustomWidth->text());
        const auto l = ParseMillimetres(m_pCustomLength->text());
        if (!w || !l || *w <= 0 || *l <= 0 || *w > 6553 || *l > 6553) {
            ShowError(QStringLiteral("Escriba un número."));
            return false;
        }
        next.paperWidth = static_cast<std::uint16_t>(*PositionFromMm(*w));
        next.paperLength = static_cast<std::uint16_t>(*PositionFromMm(*l));
    }
    for (std::size_t k = 0; k < 4; ++k) {
        if (!m_pPrint[k]->isChecked())
            continue;
        const auto x = ParseMillimetres(m_pX[k]->text());
        const auto y = ParseMillimetres(m_pY[k]->text());
        const auto px = x ? PositionFromMm(*x) : std::nullopt;
        const auto py = y ? PositionFromMm(*y) : std::nullopt;
        if (!px || !py) {
            ShowError(QStringLiteral("Escriba un número."));
            return false;
        }
        next.x[k] = *px;
        next.y[k] = *py;
    }
    m_settings = next;
    return true;
}

QSizeF CCustomPaperDlg::PrintableMm() const {
    if (QPrinter* printer = m_setup.Printer()) {
        QPrinter probe(QPrinter::HighResolution);
        probe.setPrinterName(printer->printerName());
        ApplyPaperToPrinter(m_settings, probe);
        return probe.pageLayout().paintRect(QPageLayout::Millimeter).size();
    }
    QPageSize size = PageSizeOf(m_settings);
    if (!size.isValid())
        return {};
    QSizeF mm = size.size(QPageSize::Millimeter);
    return m_settings.orientation == ORIENT_LANDSCAPE ? mm.transposed() : mm;
}

void CCustomPaperDlg::UpdateWarning() {
    QString text = LayoutWarning(m_settings, m_sizes, PrintableMm());
    if (!m_presetProblem.isEmpty())
        text = text.isEmpty() ? m_presetProblem : m_presetProblem + QLatin1Char('\n') + text;
    m_pWarning->setText(text);
    m_pWarning->setVisible(!text.isEmpty());
}

void CCustomPaperDlg::OnPresetChosen(int index) {
    m_presetProblem.clear();
    if (index < 0)
        return;
    if (static_cast<std::size_t>(index) < kFactoryCount) {
        m_settings = FactoryPresets()[static_cast<std::size_t>(index)].settings;
    } else {
        std::string error;
        CPaperSettings loaded = m_settings;
        if (CPaperPresets::Find(m_pPresets->itemText(index).toStdU16String(), loaded, error))
            m_settings = loaded;
        else
            m_presetProblem = QString::fromStdString(error);
    }
    RefreshControls();
}

void CCustomPaperDlg::OnAddPreset() {
    const QString name = m_pPresets->currentText();
    if (name.isEmpty())
        return;
    const int found = m_pPresets->findText(name, Qt::MatchFixedString); // without regard to case
    if (found >= 0 && static_cast<std::size_t>(found) < kFactoryCount) {
        ShowError(QStringLiteral("No se puede guardar el elemento predefinido porque ya existe un elemento "
                                 "predefinido de fábrica con el mismo nombre."));
        RefreshControls();
        return;
    }
    if (found >= 0 && !AskYesNo(QStringLiteral("Ya existe un elemento predefinido de usuario con el mismo nombre. "
                                               "¿Desea sobrescribir el elemento predefinido existente?"))) {
        RefreshControls();
        return;
    }
    if (!CommitEdits())
        return;
    const QString stored = found >= 0 ? m_pPresets->itemText(found) : name;
    if (LONG rc = CPaperPresets::Save(stored.toStdU16String(), m_settings); rc != ERROR_SUCCESS) {
        ShowError(QStringLiteral("No se puede guardar el elemento predefinido \"%1\" en el registro.").arg(stored));
        return;
    }
    if (found < 0)
        m_pPresets->addItem(name);
    m_pPresets->setCurrentIndex(m_pPresets->findText(stored, Qt::MatchFixedString));
    RefreshControls();
}

void CCustomPaperDlg::OnDeletePreset() {
    const int index = m_pPresets->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) < kFactoryCount)
        return;
    CPaperPresets::Delete(m_pPresets->itemText(index).toStdU16String());
    m_pPresets->removeItem(index);
    m_pPresets->setCurrentIndex(-1);
}

void CCustomPaperDlg::OnPaperChosen(int index) {
    if (index < 0 || index > 3 || !CommitEdits()) {
        RefreshControls();
        return;
    }
    m_settings.paperSize = kPaperCodes[index];
    if (const QPageSize size = PageSizeOf(m_settings); index < 3 && size.isValid()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        m_settings.paperWidth = static_cast<std::uint16_t>(std::lround(mm.width() * 10));
        m_settings.paperLength = static_cast<std::uint16_t>(std::lround(mm.height() * 10));
    }
    RefreshControls();
}

void CCustomPaperDlg::OnOrientationChosen(int index) {
    if (index >= 0 && index <= 1 && CommitEdits())
        m_settings.orientation = static_cast<std::uint16_t>(index + 1);
    RefreshControls();
}

void CCustomPaperDlg::OnPrintChecked(int kind, bool checked) {
    const auto k = static_cast<std::size_t>(kind);
    m_pPrint[k]->setChecked(!checked); // the typed positions are read with the old state
    if (CommitEdits())
        m_settings.print[k] = checked ? 1 : 0;
    RefreshControls();
}

void CCustomPaperDlg::accept() {
    if (!CommitEdits())
        return;
    m_setup.ApplyPaperSettings(m_settings);
    QDialog::accept();
}

void CCustomPaperDlg::ShowError(const QString& text) {
    QMessageBox::critical(this, windowTitle(), text);
}

bool CCustomPaperDlg::AskYesNo(const QString& text) {
    return QMessageBox::warning(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace kelvory
