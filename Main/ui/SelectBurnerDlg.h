// "Dispositivo grabador": the user picks one of the engine's burners; each item keeps its drive
// identifier, which OK yields (empty when the engine has no burner).
#pragma once

#include "EngineClient.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;

class CSelectBurnerDlg : public QDialog {
public:
    CSelectBurnerDlg(IDiscAuthor* engine, QWidget* parent = nullptr);

    // After exec returned Accepted.
    const std::string& GetDrive() const { return m_strDrive; }
    QComboBox* Combo() const { return m_pCombo; }
    void accept() override;

private:
    ComPtr<IDiscAuthor> m_pEngine;
    std::string m_strDrive;
    QComboBox* m_pCombo;
};

// Fills a combo with burners, each item's data its drive identifier; item 0 selected.
void FillBurnerCombo(QComboBox* combo, const std::vector<discengines::BurnerItem>& burners);
// The drive identifier of the combo's chosen item, empty when none.
std::string ChosenBurnerDrive(const QComboBox* combo);
