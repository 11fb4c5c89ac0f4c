// The question asked when the program is closed while transfers run: close and cancel them,
// keep running, or power the computer off once they are done.
#pragma once

#include <QDialog>

class QRadioButton;

constexpr int IDC_CLOSE_YES = 1115;
constexpr int IDC_CLOSE_NO = 1116;
constexpr int IDC_CLOSE_POWEROFF = 1117;

class CCloseAppDlg : public QDialog {
public:
    explicit CCloseAppDlg(QWidget* parent);
    void accept() override;
    // The chosen answer; "No" unless OK was pressed with another one checked.
    int Result() const { return m_nResult; }
    QRadioButton* Button(int id) const;

private:
    int m_nResult = IDC_CLOSE_NO;
    QRadioButton* m_pYes;
    QRadioButton* m_pNo;
    QRadioButton* m_pPowerOff;
};
