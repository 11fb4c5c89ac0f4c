// CCustomPaperDlg: "Configuración de papel". Edits a copy of the application's paper record:
// presets (the two factory ones and the user's, saved in the registry), orientation, paper
// (with a custom size), and for each canvas whether and where it is printed. OK applies the
// record to the application; a warning line tells when a printed canvas leaves the printable
// area, and why a damaged user preset was not loaded.
#pragma once

#include "CoverPrinter.h"
#include "PaperSettings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kelvory {

class CPrintSetup;

class CCustomPaperDlg : public QDialog {
public:
    CCustomPaperDlg(CPrintSetup& setup, CanvasSizes sizes, QWidget* parent = nullptr);

    const CPaperSettings& Settings() const { return m_settings; }
    void RefreshControls();

    // Commands, also for tests.
    void OnPresetChosen(int index);
    void OnAddPreset();
    void OnDeletePreset();
    void OnPaperChosen(int index);
    void OnOrientationChosen(int index);
    void OnPrintChecked(int kind, bool checked);
    void accept() override;

    // The controls, by the resource's names.
    QComboBox* m_pPresets = nullptr;   // 1040
    QToolButton* m_pMore = nullptr;    // 1047
    QComboBox* m_pOrientation = nullptr; // 1006
    QComboBox* m_pPaper = nullptr;     // 1007
    QLineEdit* m_pCustomWidth = nullptr;  // 1029
    QLineEdit* m_pCustomLength = nullptr; // 1030
    std::array<QCheckBox*, 4> m_pPrint{};   // by canvas kind
    std::array<QLineEdit*, 4> m_pX{}, m_pY{}; // by canvas kind
    QLabel* m_pWarning = nullptr;

protected:
    // Message boxes (overridden by tests).
    virtual void ShowError(const QString& text);
    virtual bool AskYesNo(const QString& text);

private:
    // The typed positions (and a custom size) into the record; false when an enabled edit does
    // not hold a number (and says so).
    bool CommitEdits();
    void UpdateWarning();
    QSizeF PrintableMm() const;

    CPrintSetup& m_setup;
    CanvasSizes m_sizes;
    CPaperSettings m_settings;
    QString m_presetProblem;
    bool m_refreshing = false;
};

// Millimetres typed into an edit ("12.34" or "12,34"); nothing when it is not a number.
std::optional<double> ParseMillimetres(const QString& text);

} // namespace kelvory
