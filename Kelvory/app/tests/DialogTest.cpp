// The cover program's dialogs: the text dialog's size, style, orientation and field menu, the
// title information dialog's track list and edits, the New dialog's templates, the template
// name check, and the command line.
#include "AppTestSupport.h"

#include "CommandLine.h"
#include "NewCoverDlg.h"
#include "SaveTemplateDlg.h"
#include "TextDlg.h"
#include "TextObj.h"
#include "TitleInfoDlg.h"
#include "TrackInfoDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>

namespace {

using apptest::App;

TEST(TextDlg, SizeStyleOrientationAndText) {
    App();
    struct Case {
        const char* size;
        int points;
    };
    for (const Case& c : {Case{"11", 11}, Case{"72", 72}, Case{"5000", 1638}, Case{"0", 1}, Case{"abc", 1},
                          Case{" 14 ", 14}, Case{"-3", 1}}) {
        CTextObj text(0, 0, 100, -100);
        CTextDlg dialog(text);
        dialog.SizeCombo()->setEditText(QString::fromLatin1(c.size));
        dialog.accept();
        EXPECT_EQ(text.m_font.lfHeight, c.points) << c.size;
    }
    CTextObj text(0, 0, 100, -100);
    text.m_font.lfWeight = 700;
    text.m_nAlign = CTextObj::ALIGN_RIGHT;
    text.m_font.lfOrientation = text.m_font.lfEscapement = 2700;
    text.m_strText = u"a\r\nb";
    CTextDlg dialog(text);
    EXPECT_EQ(dialog.StyleList()->currentText(), "Negrita");
    EXPECT_EQ(dialog.AlignList()->currentText(), "Derecha");
    EXPECT_EQ(dialog.OrientationList()->currentText(), "270");
    EXPECT_EQ(dialog.TextEdit()->toPlainText(), "a\nb");
    dialog.StyleList()->setCurrentIndex(2); // Cursiva
    dialog.OrientationList()->setCurrentIndex(1);
    dialog.AlignList()->setCurrentIndex(1);
    // The field menu replaces the selection with the placeholder.
    dialog.TextEdit()->selectAll();
    dialog.FieldMenu()->actions().at(0)->trigger();
    QTest::keyClicks(dialog.TextEdit(), " - ");
    dialog.FieldMenu()->actions().at(5)->trigger();
    dialog.accept();
    EXPECT_EQ(text.m_strText, u"<disctitle> - <trackplaytimes>");
    EXPECT_EQ(text.m_font.lfWeight, 400);
    EXPECT_EQ(text.m_font.lfItalic, 1);
    EXPECT_EQ(text.m_font.lfOrientation, 900);
    EXPECT_EQ(text.m_font.lfEscapement, 900);
    EXPECT_EQ(text.m_nAlign, CTextObj::ALIGN_CENTER);
    EXPECT_EQ(dialog.FieldMenu()->actions().size(), 6);
}

class TitleInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        doc.m_fields.Set(u"disctitle", u"Viaje");
        doc.m_fields.Set(u"discartist", u"Ana");
        doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"uno", u"", u"1:00"));
        doc.m_tracks.push_back(std::make_unique<CTrackInfo>(u"dos", u"", u"2:00"));
    }
    std::vector<std::u16string> Titles() {
        std::vector<std::u16string> out;
        for (const auto& t : doc.m_tracks)
            out.push_back(t->m_strTitle);
        return out;
    }
    // The track dialog answered with `title` (nullptr: cancelled).
    static std::function<bool(CTrackInfoDlg&)> Answer(const char16_t* title) {
        return [title](CTrackInfoDlg& d) {
            if (!title)
                return false;
            d.m_strTitle = title;
            return true;
        };
    }
    CKelvoryDoc doc{CTemplateCatalog("", "")};
};

TEST_F(TitleInfoTest, TrackButtonsWorkOnTheMarkedRow) {
    CTitleInfoDlg dialog(doc);
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled()) << "no row marked";
    EXPECT_FALSE(dialog.EditButton()->isEnabled());
    dialog.m_runTrackDialog = Answer(u"tres");
    dialog.OnAddTrack(); // no mark: appended
    dialog.TrackList()->setCurrentItem(dialog.TrackList()->topLevelItem(1));
    EXPECT_TRUE(dialog.DeleteButton()->isEnabled());
    dialog.m_runTrackDialog = Answer(u"medio");
    dialog.OnAddTrack(); // mark on the second row: becomes the second
    dialog.TrackList()->setCurrentItem(dialog.TrackList()->topLevelItem(0));
    dialog.m_runTrackDialog = Answer(u"UNO");
    dialog.OnEditTrack();
    dialog.m_runTrackDialog = Answer(nullptr);
    dialog.TrackList()->setCurrentItem(dialog.TrackList()->topLevelItem(0));
    dialog.OnEditTrack(); // cancelled: unchanged
    dialog.TrackList()->setCurrentItem(dialog.TrackList()->topLevelItem(3));
    dialog.OnDeleteTrack();
    EXPECT_EQ(dialog.TrackList()->topLevelItemCount(), 3);
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"uno", u"dos"})) << "the document waits for OK";
    dialog.TitleEdit()->clear();
    dialog.accept();
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"UNO", u"medio", u"dos"}));
    EXPECT_EQ(doc.m_fields.Get(u"disctitle"), u"") << "an emptied title is stored empty";
    EXPECT_EQ(doc.m_fields.Get(u"discartist"), u"Ana");
}

TEST_F(TitleInfoTest, CancelLeavesTheDocument) {
    EXPECT_FALSE(doc.EditTitleInformation([](CKelvoryDoc& d) {
        CTitleInfoDlg dialog(d);
        dialog.m_runTrackDialog = Answer(u"x");
        dialog.OnAddTrack();
        dialog.TitleEdit()->setText(QStringLiteral("otro"));
        dialog.reject();
        return dialog.result() == QDialog::Accepted;
    }));
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"uno", u"dos"}));
    EXPECT_EQ(doc.m_fields.Get(u"disctitle"), u"Viaje");
    EXPECT_EQ(doc.UndoDepth(), 0u);
}

TEST(NewCoverDlg, TemplatesKeepTheirPaths) {
    App();
    covertest::TempFolder dir;
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "factory");
    // A user template whose name looks like the factory prefix must still open the user file.
    for (const std::string& f : {dir / "user/[Fábrica] Boda.covtempl", dir / "factory/Boda.covtempl"})
        std::ofstream(f) << "x";
    CTemplateCatalog catalog(dir / "user", dir / "factory");
    CNewCoverDlg dialog(catalog);
    QComboBox* list = dialog.TemplateList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "Documento vacío");
    dialog.reject();
    EXPECT_TRUE(dialog.Choice().templatePath.empty());
    EXPECT_FALSE(dialog.Choice().dvd);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == "[Usuario] [Fábrica] Boda") {
            list->setCurrentIndex(i);
        }
    }
    dialog.KindList()->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.Choice().templatePath, dir / "user/[Fábrica] Boda.covtempl");
    EXPECT_TRUE(dialog.Choice().dvd);
}

TEST(SaveTemplateDlg, RefusesUnusableNames) {
    App();
    for (const char* name : {"", "a/b", "..", "a\\b"}) {
        CSaveTemplateDlg dialog;
        dialog.NameEdit()->setText(QString::fromUtf8(name));
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << name;
    }
    CSaveTemplateDlg dialog;
    dialog.NameEdit()->setText(QStringLiteral("Boda"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, u"Boda");
}

TEST(CommandLine, OnlyDashStartsAFlag) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> file;
        bool error;
    };
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{""}, std::nullopt, false},
        {{"/home/ana/New.xml"}, "/home/ana/New.xml", false},
        {{"a.cover"}, "a.cover", false},
        {{"--", "-raro.cover"}, "-raro.cover", false},
        {{"-"}, "-", false},
        {{"-x", "a.cover"}, std::nullopt, true},
        {{"a.cover", "b.cover"}, "a.cover", true},
    };
    for (const Case& c : cases) {
        const kelvory::CommandLine line = kelvory::ParseCommandLine(c.args);
        EXPECT_EQ(!line.error.empty(), c.error) << testing::PrintToString(c.args);
        if (!c.error) {
            EXPECT_EQ(line.file, c.file) << testing::PrintToString(c.args);
        }
    }
}

} // namespace
