// The paper setup dialog: its lists, the custom size read back, typed positions kept across
// changes, presets (factory, user, damaged) and OK.
#include "CustomPaperDlg.h"
#include "PaperPresets.h"
#include "PrintSetup.h"

#include "common/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace kelvory;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "kelvory_paper_dialog_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The dialog with its message boxes answered by the test.
class TestDlg : public CCustomPaperDlg {
public:
    using CCustomPaperDlg::CCustomPaperDlg;
    QStringList errors, questions;
    bool answer = true;

protected:
    void ShowError(const QString& text) override { errors << text; }
    bool AskYesNo(const QString& text) override {
        questions << text;
        return answer;
    }
};

class PaperDialog : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        RegDeleteTreeW(HKEY_CURRENT_USER, CPaperPresets::kKey);
        if (setup.HasPrinter())
            GTEST_SKIP() << "an installed default printer decides the paper";
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, CPaperPresets::kKey); }
    CPrintSetup setup;
};

} // namespace

TEST_F(PaperDialog, ListsAndTheApplicationsRecord) {
    TestDlg dlg(setup, CdCanvasSizes());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Configuración de papel"));
    EXPECT_EQ(dlg.m_pPaper->itemText(0), QStringLiteral("A4 (210 x 297 mm)"));
    EXPECT_EQ(dlg.m_pPaper->itemText(3), QStringLiteral("Personalizado"));
    EXPECT_EQ(dlg.m_pPaper->currentIndex(), 0);
    EXPECT_EQ(dlg.m_pOrientation->currentText(), QStringLiteral("Vertical"));
    EXPECT_EQ(dlg.m_pPresets->count(), 2);
    EXPECT_TRUE(dlg.m_pPrint[2]->isChecked());
    EXPECT_FALSE(dlg.m_pPrint[0]->isChecked());
    EXPECT_FALSE(dlg.m_pX[0]->isEnabled());
    EXPECT_EQ(dlg.m_pY[2]->text(), QStringLiteral("150.0"));
    EXPECT_FALSE(dlg.m_pCustomWidth->isEnabled());
    EXPECT_TRUE(dlg.m_pWarning->text().isEmpty());
}

TEST_F(PaperDialog, TypedPositionsSurviveChangesAndOkAppliesThem) {
    TestDlg dlg(setup, CdCanvasSizes());
    dlg.m_pX[2]->setText(QStringLiteral("12.34"));
    dlg.m_pY[2]->setText(QStringLiteral("140,5"));
    dlg.OnOrientationChosen(1);
    EXPECT_EQ(dlg.Settings().orientation, 2);
    EXPECT_EQ(dlg.Settings().x[2], 123);
    EXPECT_EQ(dlg.Settings().y[2], 1405);
    EXPECT_EQ(dlg.m_pX[2]->text(), QStringLiteral("12.3"));
    dlg.OnPrintChecked(0, true);
    EXPECT_TRUE(dlg.m_pX[0]->isEnabled());
    dlg.m_pX[0]->setText(QStringLiteral("no es un número"));
    dlg.accept();
    EXPECT_EQ(dlg.errors, QStringList{QStringLiteral("Escriba un número.")});
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(setup.Record().orientation, 1); // nothing applied yet
    dlg.m_pX[0]->setText(QStringLiteral("59.5"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(setup.Record().orientation, 2);
    EXPECT_EQ(setup.Record().x[0], 595);
    EXPECT_EQ(setup.Record().print[0], 1);
}

TEST_F(PaperDialog, CustomSizeIsReadBack) {
    TestDlg dlg(setup, CdCanvasSizes());
    dlg.OnPaperChosen(3);
    EXPECT_EQ(dlg.Settings().paperSize, 0);
    EXPECT_TRUE(dlg.m_pCustomWidth->isEnabled());
    EXPECT_EQ(dlg.m_pCustomWidth->text(), QStringLiteral("210"));
    dlg.m_pCustomWidth->setText(QStringLiteral("150"));
    dlg.m_pCustomLength->setText(QStringLiteral("200"));
    emit dlg.m_pCustomLength->editingFinished();
    dlg.accept();
    EXPECT_EQ(setup.Record().paperWidth, 1500);
    EXPECT_EQ(setup.Record().paperLength, 2000);
    // 150 x 200 mm: the inlay from 150 mm down leaves the page.
    EXPECT_TRUE(dlg.m_pWarning->text().contains(QStringLiteral("inlay")));
    const QPageSize size = PageSizeOf(setup.Record());
    EXPECT_EQ(size.size(QPageSize::Millimeter).toSize(), QSize(150, 200));
    dlg.OnPaperChosen(1);
    EXPECT_EQ(dlg.Settings().paperSize, 1);
    EXPECT_EQ(dlg.Settings().paperWidth, 2159);
}

TEST_F(PaperDialog, Presets) {
    TestDlg dlg(setup, CdCanvasSizes());
    dlg.OnPresetChosen(1);
    EXPECT_EQ(dlg.Settings(), FactoryPresets()[1].settings);
    EXPECT_EQ(dlg.m_pX[0]->text(), QStringLiteral("59.5"));
    EXPECT_FALSE(dlg.m_pPrint[3]->isChecked());

    dlg.m_pPresets->setEditText(QStringLiteral("predeterminado")); // a factory name in other case
    dlg.OnAddPreset();
    ASSERT_EQ(dlg.errors.size(), 1);
    EXPECT_TRUE(dlg.errors[0].startsWith(QStringLiteral("No se puede guardar")));
    EXPECT_TRUE(CPaperPresets::UserNames().empty());

    dlg.m_pPresets->setEditText(QStringLiteral("Mis sobres"));
    dlg.m_pX[0]->setText(QStringLiteral("61"));
    dlg.OnAddPreset();
    EXPECT_EQ(dlg.m_pPresets->count(), 3);
    CPaperSettings saved;
    ASSERT_EQ(CPaperPresets::Load(u"Mis sobres", saved), CPaperPresets::LoadResult::Loaded);
    EXPECT_EQ(saved.x[0], 610);

    dlg.answer = false;
    dlg.m_pPresets->setEditText(QStringLiteral("MIS SOBRES"));
    dlg.m_pX[0]->setText(QStringLiteral("70"));
    dlg.OnAddPreset();
    EXPECT_EQ(dlg.questions.size(), 1);
    CPaperPresets::Load(u"Mis sobres", saved);
    EXPECT_EQ(saved.x[0], 610); // not overwritten

    CRegistry reg;
    ASSERT_EQ(reg.Open(CPaperPresets::kKey, false), ERROR_SUCCESS);
    const std::uint8_t damaged[45] = {};
    reg.WriteBinary(u"dañado", damaged, sizeof damaged);
    TestDlg again(setup, CdCanvasSizes());
    ASSERT_EQ(again.m_pPresets->count(), 4);
    const CPaperSettings before = again.Settings();
    again.OnPresetChosen(3);
    EXPECT_EQ(again.Settings(), before);
    EXPECT_TRUE(again.m_pWarning->text().contains(QStringLiteral("45 bytes"))) << again.m_pWarning->text().toStdString();
    again.m_pPresets->setCurrentIndex(2);
    again.OnDeletePreset();
    EXPECT_EQ(CPaperPresets::UserNames(), std::vector<std::u16string>{u"dañado"});
    again.m_pPresets->setCurrentIndex(0);
    again.OnDeletePreset(); // factory presets stay
    EXPECT_EQ(again.m_pPresets->count(), 3);
}
