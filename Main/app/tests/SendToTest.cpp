// The send-to run through a user interface that records what it is asked to show.
#include "SendToRun.h"

#include "engine/UserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class RecordingUi : public IUserInterface {
public:
    void MessageBox(const std::string& text, MessageIcon) override { messages.push_back(text); }
    void ShowError(const std::string& text, bool) override { messages.push_back(text); }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ShowMissingComponent(const std::string& message, const std::string&) override { messages.push_back(message); }
    void RunTaskList(CQuenlixDoc&, bool closingMode) override {
        ++taskLists;
        closing = closingMode;
    }
    std::vector<std::string> messages;
    int taskLists = 0;
    bool closing = false;
};

class SendTo : public ::testing::Test {
protected:
    void SetUp() override { SetUserInterface(ui); }
    void TearDown() override { SetUserInterface(nullptr); }
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
};

TEST_F(SendTo, UnknownDeviceIsReportedByNameAndNoListIsShown) {
    EXPECT_EQ(RunSendTo("Nadie", {"/tmp/a.mp4"}), 1);
    EXPECT_EQ(ui->messages, std::vector<std::string>{"No se pueden enviar los archivos a Nadie."});
    EXPECT_EQ(ui->taskLists, 0);
}

TEST_F(SendTo, KnownDeviceShowsTheListInClosingMode) {
    EXPECT_EQ(RunSendTo("Mi PC", {}), 0);
    EXPECT_EQ(ui->taskLists, 1);
    EXPECT_TRUE(ui->closing);
}

TEST(SendToFiles, MissingPathsAreSkippedAndRelativeOnesMadeAbsolute) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sendto-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a b.mp4") << "x";
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    const auto files = ExistingFiles({"a b.mp4", (dir / "missing.mp4").string(), "", (dir / "a b.mp4").string()});
    fs::current_path(old);
    fs::remove_all(dir);
    EXPECT_EQ(files, (std::vector<std::string>{(dir / "a b.mp4").string(), (dir / "a b.mp4").string()}));
}

} // namespace

#include "DecoderBlacklist.h"

#include "common/Registry.h"

TEST(DecoderBlacklist, AppendedOnceAndOnlyToAListThatExists) {
    const struct {
        const char16_t* before;
        const char16_t* after;
    } cases[] = {
        {u"", u""},
        {u"other.exe;", u"other.exe;Sarvodan;"},
        {u"Sarvodan;x;", u"Sarvodan;x;"},
        {u"xSarvodanx", u"xSarvodanx"}, // any occurrence counts
        {u"sarvodan;", u"sarvodan;Sarvodan;"}, // the comparison keeps case
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddToBlacklistValue(c.before, u"Sarvodan"), c.after);
}

TEST(DecoderBlacklist, TheStoredValueGetsTheProgramName) {
    CRegistry key;
    ASSERT_EQ(key.Open(u"Software\\GNU\\ffdshow", false), 0);
    key.WriteString(u"blacklist", u"other.exe;");
    AddToFfdshowBlacklist();
    AddToFfdshowBlacklist();
    EXPECT_EQ(key.ReadString(u"blacklist", u""), u"other.exe;main_app_tests;");
}
