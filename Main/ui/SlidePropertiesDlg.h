// "Propiedades de la diapositiva": the seconds one picture of the slide show is shown, a whole
// number typed or stepped with the arrows (1 to 100; typed values go beyond). OK sets the slide's
// duration to that number (1 for anything below 1 or not a number, at most 3,600); Cancel keeps it.
#pragma once

#include "devices/SlideShowFile.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QToolButton;

class CSlidePropertiesDlg : public QDialog {
public:
    CSlidePropertiesDlg(QWidget* parent, CSlideInfo* slide);

    QLineEdit* Edit() const { return m_pEdit; }
    void Step(int delta);
    void accept() override;

    // The typed text as seconds: its leading whole number, at least 1 and at most 3,600.
    static int TypedSeconds(const std::string& text);

private:
    CSlideInfo* m_pSlide;
    QLineEdit* m_pEdit;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
};
