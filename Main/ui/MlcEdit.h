// The media list's in-place rename edit: Enter and losing the focus commit, Escape cancels.
// The list owns one and only hides and shows it.
#pragma once

#include <QLineEdit>

#include <functional>

class CMLCEdit : public QLineEdit {
public:
    explicit CMLCEdit(QWidget* parent);

    std::function<void()> onReturn;
    std::function<void()> onEscape;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
