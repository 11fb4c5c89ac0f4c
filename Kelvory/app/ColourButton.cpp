// The colour picker button.
#include "ColourButton.h"

#include "CoverDrawing.h"
#include "QtText.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace kelvory {

CColourButton::CColourButton(std::int32_t colour, bool allowNone, QWidget* parent)
    : QWidget(parent), m_colour(colour) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_swatch = new QToolButton(this);
    m_swatch->setIconSize(QSize(40, 16));
    row->addWidget(m_swatch);
    m_more = new QPushButton(QStringLiteral("Más"), this);
    row->addWidget(m_more);
    if (allowNone) {
        m_none = new QPushButton(QStringLiteral("Ninguno"), this);
        row->addWidget(m_none);
        connect(m_none, &QPushButton::clicked, this, [this] { SetColour(-1); });
    }
    connect(m_swatch, &QToolButton::clicked, this, &CColourButton::ChooseMore);
    connect(m_more, &QPushButton::clicked, this, &CColourButton::ChooseMore);
    SetColour(colour);
}

void CColourButton::SetColour(std::int32_t colour) {
    m_colour = colour;
    QPixmap swatch(40, 16);
    if (colour == -1) {
        swatch.fill(Qt::white);
        m_swatch->setToolTip(QStringLiteral("Ninguno"));
    } else {
        swatch.fill(FromColorRef(colour));
        m_swatch->setToolTip(FromColorRef(colour).name());
    }
    m_swatch->setIcon(swatch);
}

void CColourButton::ChooseMore() {
    const QColor start = m_colour == -1 ? QColor(Qt::white) : FromColorRef(m_colour);
    const QColor chosen = QColorDialog::getColor(start, this);
    if (chosen.isValid())
        SetColour(ToColorRef(chosen));
}

} // namespace kelvory
