// Slide properties dialog.
#include "SlidePropertiesDlg.h"

#include "UiStrings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

CSlidePropertiesDlg::CSlidePropertiesDlg(QWidget* parent, CSlideInfo* slide) : QDialog(parent), m_pSlide(slide) {
    setWindowTitle(AppText("Propiedades de la diapositiva"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(AppText("Duración:"), this));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setFixedWidth(60);
    row->addWidget(m_pEdit);
    m_pUp = new QToolButton(this);
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown = new QToolButton(this);
    m_pDown->setArrowType(Qt::DownArrow);
    row->addWidget(m_pUp);
    row->addWidget(m_pDown);
    row->addWidget(new QLabel(AppText("segundos"), this));
    row->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(AppText("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(AppText("Cancelar"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QObject::connect(m_pUp, &QToolButton::clicked, this, [this] { Step(1); });
    QObject::connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
    // The whole seconds, the fraction dropped.
    m_pEdit->setText(QString::number(int(slideshow::ClampDuration(slide->duration))));
}

int CSlidePropertiesDlg::TypedSeconds(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 1;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return text[at] == '-' ? 1 : int(slideshow::kLongestSlide);
    if (ec != std::errc())
        return 1;
    return int(std::clamp<long long>(value, 1, (long long)slideshow::kLongestSlide));
}

void CSlidePropertiesDlg::Step(int delta) {
    const int now = TypedSeconds(m_pEdit->text().toStdString());
    m_pEdit->setText(QString::number(std::clamp(now + delta, 1, 100)));
}

void CSlidePropertiesDlg::accept() {
    m_pSlide->duration = float(TypedSeconds(m_pEdit->text().toStdString()));
    QDialog::accept();
}
