// The menu designer and the video DVD page headless over the real DVD engine: the designer's
// controls change the design as the user expects, templates are added and removed only inside
// their folder, the preview is the engine's picture; the page's gauge follows the disc type, the
// designer's OK replaces the page's design, and an ISO image is authored from the burn folder.
#include "MenuDesignerDlg.h"
#include "VideoDVDTgtPage.h"

#include "DiscPageFixture.h"
#include "EngineJobWait.h"
#include "ExProgressCtrl.h"
#include "TemplateNames.h"

#include "devices/VideoDVDTgtDev.h"
#include "engine/ConsoleUserInterface.h"

#include "DiscEngineClasses.h"
#include "ScratchDataHome.h"
#include "com/Com.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "video-dvd-ui-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics (its FreeType face cache among them) are gone by the time
    // exit handlers would run, and what they held would be left behind.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

ComPtr<IDiscMenu> DvdMenu(ComPtr<IDiscAuthor>& engine) {
    ComPtr<IDiscMenu> menu;
    if (SUCCEEDED(CoCreateInstance(CLSID_DvdDiscEngine, nullptr, CLSCTX_ALL, IID_IDiscAuthorDvd, engine.GetVoidAddress())))
        engine->QueryInterface(IID_IDiscMenu, menu.GetVoidAddress());
    return menu;
}

class MenuDesigner : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        discengines::RegisterDiscEngineClasses();
        scratch.emplace("menu-designer");
        folder = (scratch->Dir() / "templates" / "Menu Design Templates").string();
        menu = DvdMenu(engine);
        ASSERT_TRUE(menu);
        engine->SetVolumeName(core::Bstr::FromUtf8("MIS VIDEOS").Get());
        engine->AddTitle(core::Bstr::FromUtf8("/x/uno.mpeg").Get());
    }
    void TearDown() override { scratch.reset(); }
    std::unique_ptr<CMenuDesignerDlg> Open(const menu::MenuTemplate* design = nullptr) {
        auto dlg = std::make_unique<CMenuDesignerDlg>(menu.Get(), design);
        dlg->SetTemplateFolder(folder);
        dlg->showStop = [this](const std::string& text) { stops.push_back(text); };
        dlg->askYesNo = [this](const std::string& text) { return questions.push_back(text), answer; };
        return dlg;
    }
    static menu::MenuTemplate Solid(COLORREF background) {
        menu::MenuTemplate t{};
        menu::LoadFactoryPreset(t, 0);
        menu::SetField(t.backgroundPicture, "");
        t.backgroundColor = background;
        return t;
    }
    std::optional<ScratchDataHome> scratch;
    std::string folder;
    ComPtr<IDiscAuthor> engine;
    ComPtr<IDiscMenu> menu;
    std::vector<std::string> stops, questions;
    bool answer = true;
};

TEST_F(MenuDesigner, ControlsEditTheDesign) {
    auto dlg = Open();
    // Factory preset 0 when no design is given, shown in the controls.
    EXPECT_EQ("Arial", menu::FieldText(dlg->Template().headingFace));
    EXPECT_EQ(1, dlg->HeadingStyle()->currentIndex());
    EXPECT_EQ("36", dlg->HeadingSize()->currentText().toStdString());
    EXPECT_TRUE(dlg->PictureRadio()->isChecked());
    struct StyleCase {
        int index;
        int bold;
        int italic;
    } styles[] = {{3, 1, 1}, {0, 0, 0}, {2, 0, 1}, {1, 1, 0}};
    for (const StyleCase& c : styles) {
        dlg->HeadingStyle()->setCurrentIndex(c.index);
        EXPECT_EQ(c.bold, dlg->Template().headingBold) << c.index;
        EXPECT_EQ(c.italic, dlg->Template().headingItalic) << c.index;
    }
    struct SizeCase {
        const char* text;
        int size;
    } sizes[] = {{"abc", 0}, {"48", 48}, {"12x", 0}, {" 20 ", 20}};
    for (const SizeCase& c : sizes) {
        dlg->EntrySize()->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(c.size, dlg->Template().entrySize) << c.text;
    }
    dlg->SolidRadio()->click();
    EXPECT_EQ("", menu::FieldText(dlg->Template().backgroundPicture));
    dlg->SetColor(2, RGB(10, 200, 30));
    EXPECT_EQ(RGB(10, 200, 30), dlg->Template().backgroundColor);
    // The engine received the empty path and the colour: the preview is that colour.
    ASSERT_FALSE(dlg->Preview().isNull());
    EXPECT_EQ(QSize(720, 576), dlg->Preview().size());
    EXPECT_EQ(qRgb(10, 200, 30), dlg->Preview().pixel(3, 570));
    // A path longer than the field is refused when chosen.
    EXPECT_FALSE(dlg->ChoosePicture("/" + std::string(300, 'p') + ".jpg"));
    EXPECT_EQ(1u, stops.size());
    EXPECT_EQ("", menu::FieldText(dlg->Template().backgroundPicture));
    EXPECT_EQ(259, dlg->PicturePath()->maxLength());
}

TEST_F(MenuDesigner, MissingPictureGivesTheColour) {
    menu::MenuTemplate t = Solid(RGB(200, 10, 10));
    menu::SetField(t.backgroundPicture, (scratch->Dir() / "nothere.jpg").string());
    std::ofstream(scratch->Dir() / "broken.png") << "not a picture";
    for (const fs::path& p : {scratch->Dir() / "nothere.jpg", scratch->Dir() / "broken.png"}) {
        menu::SetField(t.backgroundPicture, p.string());
        auto dlg = Open(&t);
        ASSERT_FALSE(dlg->Preview().isNull()) << p;
        EXPECT_EQ(qRgb(200, 10, 10), dlg->Preview().pixel(3, 3)) << p;
    }
}

TEST_F(MenuDesigner, TemplatesStayInTheirFolder) {
    const menu::MenuTemplate solid = Solid(RGB(1, 2, 3));
    auto dlg = Open(&solid);
    // A factory name in other letter case, or an empty name: 262, nothing written.
    for (const char* name : {"CHISPA AZUL", "ondas rojas", ""}) {
        dlg->Templates()->setEditText(QString::fromUtf8(name));
        dlg->OnAddTemplate();
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(menu::FactoryNameTakenText(), stops.back()) << name;
    }
    EXPECT_FALSE(fs::exists(folder));
    // Names that would reach outside the folder are refused.
    for (const char* name : {"../x", "a/b", ".oculto"}) {
        stops.clear();
        dlg->Templates()->setEditText(QString::fromUtf8(name));
        dlg->OnAddTemplate();
        EXPECT_EQ(1u, stops.size()) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "x.menu"));
    // A new name is written, listed, overwritten after asking, loaded and removed.
    dlg->Templates()->setEditText(QString::fromUtf8("Mi diseño"));
    dlg->OnAddTemplate();
    const fs::path file = fs::path(folder) / "Mi diseño.menu";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(684u, fs::file_size(file));
    EXPECT_EQ(7, dlg->Templates()->count());
    dlg->Templates()->setEditText(QString::fromUtf8("MI DISEÑO"));
    dlg->OnAddTemplate();
    EXPECT_EQ(1u, questions.size());
    EXPECT_EQ(7, dlg->Templates()->count());
    dlg->LoadTemplate(0);
    EXPECT_EQ(RGB(0, 62, 128), dlg->Template().backgroundColor);
    dlg->LoadTemplate(6);
    EXPECT_EQ(RGB(1, 2, 3), dlg->Template().backgroundColor);
    stops.clear();
    dlg->Templates()->setEditText(QString::fromUtf8("Chispa verde"));
    dlg->OnRemoveTemplate();
    EXPECT_EQ(std::vector<std::string>{menu::FactoryNotRemovableText()}, stops);
    dlg->Templates()->setEditText(QString::fromUtf8("Mi diseño"));
    dlg->OnRemoveTemplate();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(6, dlg->Templates()->count());
    // A file named with ".menu" twice shows one ".menu" and loads; a short file fills zeros.
    std::ofstream(fs::path(folder) / "a.menu.menu", std::ios::binary) << std::string(70, '\0');
    dlg->SetTemplateFolder(folder);
    ASSERT_EQ(7, dlg->Templates()->count());
    EXPECT_EQ("a.menu", dlg->Templates()->itemText(6).toStdString());
    stops.clear();
    dlg->LoadTemplate(6);
    EXPECT_TRUE(stops.empty());
    EXPECT_EQ(0u, dlg->Template().backgroundColor);
    EXPECT_EQ("", menu::FieldText(dlg->Template().headingFace));
}

class VideoDvdPage : public DiscPageFixture<CVideoDVDTgtDev, CVideoDVDTgtPage> {
protected:
    void SetUp() override {
        App();
        MakePage("video-dvd-page");
    }
};

TEST_F(VideoDvdPage, GaugeFollowsTheDiscType) {
    page->OnFirstShow();
    EXPECT_EQ(0, page->Gauge()->GetPos());
    EXPECT_EQ("Volumen sin título", page->GetPageVolumeName());
    const fs::path file = fs::path(device->GetBurnFolder()) / "clip.mpeg";
    std::ofstream(file).close();
    fs::resize_file(file, 2'350'000'000ULL);
    page->RefreshList();
    EXPECT_EQ(500, page->Gauge()->GetPos());
    page->DiscType()->setCurrentIndex(1);
    EXPECT_EQ(276, page->Gauge()->GetPos());
    EXPECT_EQ(1, device->GetDiscType());
    page->DiscType()->setCurrentIndex(0);
    EXPECT_EQ(500, page->Gauge()->GetPos());
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(VideoDvdPage, DesignerOkReplacesTheDesign) {
    page->OnFirstShow();
    page->runDesigner = [](CMenuDesignerDlg& dlg) {
        dlg.SolidRadio()->click();
        return false; // Cancel
    };
    page->OnMenuDesigner();
    EXPECT_NE("", menu::FieldText(page->Template().backgroundPicture));
    page->runDesigner = [](CMenuDesignerDlg& dlg) {
        dlg.SolidRadio()->click();
        dlg.HeadingStyle()->setCurrentIndex(3);
        return true;
    };
    page->OnMenuDesigner();
    EXPECT_EQ("", menu::FieldText(page->Template().backgroundPicture));
    EXPECT_EQ(1, page->Template().headingItalic);
}

TEST_F(VideoDvdPage, IsoImageOfTheBurnFolder) {
    const fs::path folder = device->GetBurnFolder();
    const std::string clip = (folder / "uno.mpeg").string();
    const std::string make = "ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                             "sine=f=440:sample_rate=48000 -t 2 -target pal-dvd -f dvd '" + clip + "'";
    ASSERT_EQ(0, std::system(make.c_str()));
    page->OnFirstShow();
    page->VolumeEdit()->setText("MIS VIDEOS");
    const std::string iso = (scratch->Dir() / "disco.iso").string();
    page->chooseIsoPath = [&] { return iso; };
    bool ok = false;
    std::string message;
    page->runProgress = [&](const discengines::EngineJobSlots& job) { return ok = FollowJobToItsEnd(job, message); };
    page->OnCreateIso();
    EXPECT_TRUE(ok) << message;
    EXPECT_TRUE(fs::exists(iso));
    EXPECT_TRUE(fs::exists(folder / "VIDEO_TS" / "VIDEO_TS.IFO"));
    EXPECT_TRUE(fs::is_directory(folder / "AUDIO_TS"));
    // Cancel in the save dialog does nothing.
    page->chooseIsoPath = [] { return std::string(); };
    ok = false;
    page->OnCreateIso();
    EXPECT_FALSE(ok);
}

} // namespace
