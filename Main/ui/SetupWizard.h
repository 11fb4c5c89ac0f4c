// The setup wizard: which of the optional devices get a tab, and PAL or NTSC. OK writes the
// choices to the profile; Cancel writes nothing.
#pragma once

#include <QDialog>

class QListWidget;
class QRadioButton;

class CSetupWizard : public QDialog {
public:
    explicit CSetupWizard(QWidget* parent);
    void accept() override;

    QListWidget* DeviceList() const { return m_pList; }
    QRadioButton* PalButton() const { return m_pPal; }
    QRadioButton* NtscButton() const { return m_pNtsc; }

private:
    QListWidget* m_pList;
    QRadioButton* m_pPal;
    QRadioButton* m_pNtsc;
};

// The wizard's rows: icon bitmap, text string and device-name string ids.
struct CSetupWizardRow {
    int icon;
    unsigned text;
    unsigned name;
};
extern const CSetupWizardRow kSetupWizardRows[5];
