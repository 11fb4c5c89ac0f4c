// The text properties dialog.
#include "TextDlg.h"
#include "DialogButtons.h"

#include "ColourButton.h"
#include "QtText.h"
#include "TextObj.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using kelvory::Q;
using kelvory::U;

namespace {

struct Field {
    const char* menuText;
    const char* placeholder;
};
constexpr Field kFields[] = {
    {"&Título del disco", "<disctitle>"},         {"&Artista del disco", "<discartist>"},
    {"&Números de pista", "<tracknumbers>"},       {"Títulos de p&ista", "<tracktitles>"},
    {"A&rtistas de pista", "<trackartists>"},      {"Tiempos de re&producción de pista", "<trackplaytimes>"},
};

} // namespace

CTextDlg::CTextDlg(CTextObj& object, QWidget* parent) : QDialog(parent), m_object(object) {
    setWindowTitle(QStringLiteral("Propiedades del texto"));
    auto* form = new QFormLayout(this);

    m_font = new QFontComboBox(this);
    m_font->setEditable(false);
    m_font->setCurrentFont(QFont(Q(object.FaceName())));
    form->addRow(QStringLiteral("Fuente:"), m_font);

    m_size = new QComboBox(this);
    m_size->setEditable(true);
    for (const char* s : {"8", "10", "12", "14", "16", "18", "20", "24", "28", "36", "48", "72"})
        m_size->addItem(QString::fromLatin1(s));
    m_size->setEditText(QString::number(object.m_font.lfHeight));
    form->addRow(QStringLiteral("Tamaño:"), m_size);

    m_style = new QComboBox(this);
    m_style->addItems({QStringLiteral("Normal"), QStringLiteral("Negrita"), QStringLiteral("Cursiva"),
                       QStringLiteral("Negrita cursiva")});
    const bool bold = object.m_font.lfWeight == 700;
    const bool italic = object.m_font.lfItalic != 0;
    m_style->setCurrentIndex((bold ? 1 : 0) + (italic ? 2 : 0));
    form->addRow(QStringLiteral("Estilo:"), m_style);

    m_colour = new kelvory::CColourButton(object.m_crColor, false, this);
    form->addRow(QStringLiteral("Color:"), m_colour);

    m_align = new QComboBox(this);
    m_align->addItems({QStringLiteral("Izquierdo"), QStringLiteral("Centro"), QStringLiteral("Derecha")});
    m_align->setCurrentIndex((object.m_nAlign & CTextObj::ALIGN_RIGHT) ? 2
                             : (object.m_nAlign & CTextObj::ALIGN_CENTER) ? 1
                                                                          : 0);
    form->addRow(QStringLiteral("Alineación:"), m_align);

    m_orientation = new QComboBox(this);
    m_orientation->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    m_orientation->setCurrentIndex(std::clamp(object.m_font.lfOrientation / 900, 0, 3));
    form->addRow(QStringLiteral("Orientación:"), m_orientation);

    m_text = new QPlainTextEdit(this);
    m_text->setPlainText(Q(object.m_strText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    form->addRow(QStringLiteral("Texto:"), m_text);

    m_fields = new QToolButton(this);
    m_fields->setText(QStringLiteral("Insertar campo"));
    m_fields->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_fields);
    for (const Field& f : kFields) {
        const QString placeholder = QString::fromUtf8(f.placeholder);
        m_menu->addAction(QString::fromUtf8(f.menuText), this,
                          [this, placeholder] { m_text->textCursor().insertText(placeholder); });
    }
    m_fields->setMenu(m_menu);
    form->addRow(QString(), m_fields);

    auto* buttons = kelvory::OkCancelButtons(this);
    form->addRow(buttons);
}

void CTextDlg::accept() {
    m_object.SetFaceName(U(m_font->currentFont().family().left(31)));
    bool ok = false;
    const int points = m_size->currentText().trimmed().toInt(&ok);
    m_object.m_font.lfHeight = std::clamp(ok ? points : 0, kMinPoints, kMaxPoints);
    const int style = m_style->currentIndex();
    m_object.m_font.lfWeight = (style == 1 || style == 3) ? 700 : 400;
    m_object.m_font.lfItalic = (style == 2 || style == 3) ? 1 : 0;
    m_object.m_nAlign = m_align->currentIndex();
    const int orientation = m_orientation->currentText().toInt() * 10;
    m_object.m_font.lfOrientation = m_object.m_font.lfEscapement = orientation;
    m_object.m_crColor = m_colour->Colour();
    QString text = m_text->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    m_object.m_strText = U(text);
    QDialog::accept();
}
