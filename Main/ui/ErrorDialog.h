// The modeless error box with selectable text. Each one lives until the user closes it and then
// deletes itself; several can be open at once and none blocks the queue.
#pragma once

#include <QDialog>

#include <string>

class CErrorDialog : public QDialog {
public:
    // Creates and shows the box at once.
    CErrorDialog(const std::string& text, QWidget* parent);
    // Boxes open now (for the tests and the close path).
    static int OpenCount();

protected:
    ~CErrorDialog() override;
};
