// The recording format dialog under the offscreen platform: its values shown and taken back
// (resolution "32 (IEEE)" as 32 bits, mono and stereo), a sample rate outside 1-512000 refused.
#include "RecordDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace fenmarrow;

TEST(FormatDlg, ValuesShownAndTaken) {
    static int argc = 1;
    static char name[] = "record_dialogs";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CFormatDlg dlg(RecordFormat{"/m/Recording3.wav", 44100, 16, 2}, nullptr);
    dlg.quiet = true;
    EXPECT_EQ(dlg.TargetEdit()->text(), QStringLiteral("/m/Recording3.wav"));
    EXPECT_EQ(dlg.ResolutionList()->currentText(), QStringLiteral("16"));
    EXPECT_TRUE(dlg.StereoButton()->isChecked());
    for (const char* bad : {"0", "512001", "abc"}) {
        SCOPED_TRACE(bad);
        dlg.RateEdit()->setText(QString::fromUtf8(bad));
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_NE(dlg.Refusal().find("entre 1 y 512000"), std::string::npos);
    }
    dlg.RateEdit()->setText(QStringLiteral("48000"));
    dlg.ResolutionList()->setCurrentIndex(3);
    dlg.findChildren<QRadioButton*>().front()->setChecked(true); // "Grabación mono"
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Format().sampleRate, 48000);
    EXPECT_EQ(dlg.Format().bits, 32);
    EXPECT_EQ(dlg.Format().channels, 1);
}
