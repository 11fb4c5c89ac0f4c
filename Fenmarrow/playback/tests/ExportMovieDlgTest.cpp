// The export dialog under the offscreen platform over the real mapper: typed values outside the
// ranges are refused with the range message, the file type picks the format and resets the
// profile, and an existing file is asked about.
#include "TestServers.h"
#include "ExportMovieDlg.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace fenmarrow;

TEST(ExportMovieDlg, ValuesTypeProfileAndOverwrite) {
    ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    static int argc = 1;
    static char name[] = "export_dialog";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CoInitialize(nullptr);
    ComPtr<IDESMapper> mapper;
    ASSERT_EQ(com::CreateInstance(CLSID_DESMapper, mapper), S_OK);
    CExportMovieDlg dlg(mapper.Get(), nullptr);
    EXPECT_EQ(dlg.TypeList()->count(), 9);
    EXPECT_EQ(dlg.TypeList()->itemText(2), QStringLiteral("Archivos de FLV - Flash Video (*.flv)"));
    EXPECT_EQ(dlg.WidthEdit()->text(), QStringLiteral("720"));
    EXPECT_EQ(dlg.FpsEdit()->text(), QStringLiteral("25"));
    int asked = 0;
    dlg.askOverwrite = [&](const QString&) { return ++asked, true; };
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("export-dlg-" + std::to_string(::getpid()) + ".flv");
    dlg.PathEdit()->setText(QString::fromStdString(out.string()));
    dlg.TypeList()->setCurrentIndex(2);
    dlg.ProfileList()->setCurrentIndex(1);
    EXPECT_EQ(dlg.Request().profile, 1);
    dlg.TypeList()->setCurrentIndex(1);
    dlg.TypeList()->setCurrentIndex(2); // back: the first profile again
    EXPECT_EQ(dlg.Request().profile, 0);
    struct Case {
        QLineEdit* edit;
        const char* text;
        const char* range;
    };
    for (const Case& c : {Case{dlg.WidthEdit(), "5000", "entre 64 y 2048"}, Case{dlg.WidthEdit(), "65600", "entre 64 y 2048"},
                          Case{dlg.HeightEdit(), "0", "entre 64 y 2048"}, Case{dlg.HeightEdit(), "abc", "entre 64 y 2048"},
                          Case{dlg.FpsEdit(), "31", "entre 5 y 30"}}) {
        SCOPED_TRACE(c.text);
        const QString keep = c.edit->text();
        c.edit->setText(QString::fromUtf8(c.text));
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_NE(dlg.Refusal().find(c.range), std::string::npos) << dlg.Refusal();
        c.edit->setText(keep);
    }
    dlg.WidthEdit()->setText(QStringLiteral("640"));
    dlg.HeightEdit()->setText(QStringLiteral("480"));
    std::ofstream(out) << "x";
    dlg.accept();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const ExportRequest r = dlg.Request();
    EXPECT_EQ((std::vector<long>{r.width, r.height, r.fps, r.format, r.profile}), (std::vector<long>{640, 480, 25, 2, 0}));
    EXPECT_EQ(r.path, out.string());
    std::filesystem::remove(out);
}
