// The rectangle properties dialog.
#include "RectangleDlg.h"
#include "DialogButtons.h"

#include "ColourButton.h"
#include "RectangleObj.h"

#include <QFormLayout>

CRectangleDlg::CRectangleDlg(CRectangleObj& object, QWidget* parent) : QDialog(parent), m_object(object) {
    setWindowTitle(QStringLiteral("Propiedades del rectángulo"));
    auto* form = new QFormLayout(this);
    m_pen = new kelvory::CColourButton(object.m_crPen, true, this);
    m_fill = new kelvory::CColourButton(object.m_crFill, true, this);
    form->addRow(QStringLiteral("Color de pluma:"), m_pen);
    form->addRow(QStringLiteral("Color de relleno:"), m_fill);
    auto* buttons = kelvory::OkCancelButtons(this);
    form->addRow(buttons);
}

void CRectangleDlg::accept() {
    m_object.m_crPen = m_pen->Colour();
    m_object.m_crFill = m_fill->Colour();
    QDialog::accept();
}
