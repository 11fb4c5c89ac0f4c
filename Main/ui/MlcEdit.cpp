// Rename edit: the keys and the focus loss become the list's commit and cancel.
#include "MlcEdit.h"

#include <QKeyEvent>

CMLCEdit::CMLCEdit(QWidget* parent) : QLineEdit(parent) {
    hide();
}

void CMLCEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (onReturn)
            onReturn();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        if (onEscape)
            onEscape();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CMLCEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A hidden edit has nothing to commit (the list already ended the rename).
    if (isVisible() && onReturn)
        onReturn();
}
