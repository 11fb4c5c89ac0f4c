// The program's answers to the view's dialog requests.
#include "AppDialogs.h"

#include "CoverDrawing.h"
#include "QtText.h"
#include "RectangleDlg.h"
#include "TextDlg.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>

namespace kelvory {

bool CAppDialogs::EditText(CTextObj& text) {
    CTextDlg dialog(text, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CAppDialogs::EditRectangle(CRectangleObj& rect) {
    CRectangleDlg dialog(rect, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CAppDialogs::ChooseImage(std::u16string& path) {
    const QString chosen = QFileDialog::getOpenFileName(m_parent, QStringLiteral("Abrir"), Q(path),
                                                        QString::fromUtf8(kImageFilter), nullptr,
                                                        QFileDialog::ReadOnly);
    if (chosen.isEmpty())
        return false;
    path = U(chosen);
    return true;
}

bool CAppDialogs::ChooseColour(std::int32_t& colour) {
    const QColor chosen =
        QColorDialog::getColor(colour == -1 ? QColor(Qt::white) : FromColorRef(colour), m_parent);
    if (!chosen.isValid())
        return false;
    colour = ToColorRef(chosen);
    return true;
}

void CAppDialogs::ShowContextMenu(QPoint global) {
    if (m_context)
        m_context->exec(global);
}

} // namespace kelvory
