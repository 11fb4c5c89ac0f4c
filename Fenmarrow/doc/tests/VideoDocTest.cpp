// The project document: the seven tracks of a new project, opening projects and media files,
// and the undo and redo stacks (what a new edit, new and open do to them, their cap).
#include "RavelinTestSupport.h"
#include "NotifySink.h"
#include "VideoDoc.h"

#include "core/Automation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace fenmarrow;
using ravelin::test::Fixed;
using ravelin::test::RecordingSink;

namespace {

// A document whose imports give fixed sources: ".mp4" as video, ".wav" as audio. Like the view, it
// takes an undo snapshot when the timeline announces an undoable change.
class TestDoc : public CVideoDoc {
public:
    std::vector<std::string> messages;
    ComPtr<CNotifySink> sink = core::MakeCom<CNotifySink>();
    TestDoc() : CVideoDoc([this](const std::string& m) { messages.push_back(m); }) {
        sink->SetHandler([this](long m, IUnknown*) {
            if (m == CORENOTIFY_STORE_UNDO)
                PushUndoSnapshot();
        });
        GetTimeline()->AddNotifySink(sink.Get());
    }
    ~TestDoc() override { GetTimeline()->RemoveNotifySink(sink.Get()); }
    ComPtr<ITimelineSource> ImportVideo(const std::string& path) override {
        return path.ends_with(".mp4") ? Fixed(30'000'000) : ComPtr<ITimelineSource>();
    }
    ComPtr<ITimelineSource> ImportAudio(const std::string& path) override {
        return path.ends_with(".wav") ? Fixed(20'000'000) : ComPtr<ITimelineSource>();
    }
};

ComPtr<ITimelineTrack> Track(CVideoDoc& doc, long i) {
    ComPtr<ITimelineTrack> t;
    doc.GetTimeline()->GetTrack(i, t.GetAddressOf());
    return t;
}

long ClipCount(CVideoDoc& doc, long track) {
    long n = -1;
    Track(doc, track)->GetClipCount(&n);
    return n;
}

// An undoable edit as the view makes one: the change with store-undo pushes the snapshot.
void AddClipUndoable(CVideoDoc& doc, long track, LONGLONG at) {
    doc.PushUndoSnapshot();
    ULONGLONG h = 0;
    Track(doc, track)->AddClip(at, Fixed(10'000'000).Get(), &h);
}

class VideoDocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ravelin::test::RegisterServer(); }
    fs::path Scratch() {
        fs::path dir = fs::path(std::getenv("SUITE_TEST_DATA")) /
                       ("fenmarrow-doc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
};

TEST_F(VideoDocTest, NewProjectHasTheSevenTracksAndNotifiesChangedThenReloaded) {
    TestDoc doc;
    auto sink = core::MakeCom<RecordingSink>();
    doc.GetTimeline()->AddNotifySink(sink.Get());
    ASSERT_TRUE(doc.OnNewDocument());
    long count = 0;
    doc.GetTimeline()->GetTrackCount(&count);
    ASSERT_EQ(count, 7);
    for (long i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        GUID type{}, page{};
        long height = 0;
        core::Bstr title;
        auto t = Track(doc, i);
        t->GetTrackType(&type);
        t->GetHeight(&height);
        t->get_Title(&title);
        t->GetPropertyPage(&page);
        EXPECT_EQ(type, i == 0 ? TRACKTYPE_VIDEO : TRACKTYPE_AUDIO);
        EXPECT_EQ(height, i == 0 ? 120 : 60);
        EXPECT_EQ(title.ToUtf8(), i == 0 ? "Pista de vídeo" : "Pista de audio " + std::to_string(i));
        EXPECT_EQ(page, CLSID_AudioStripPage);
    }
    ASSERT_EQ(sink->received.size(), 2u);
    EXPECT_EQ(sink->received[0].first, CORENOTIFY_CHANGED);
    EXPECT_EQ(sink->received[1].first, CORENOTIFY_TRACKS_RELOADED);
    EXPECT_FALSE(doc.IsModified());
    doc.GetTimeline()->RemoveNotifySink(sink.Get());
}

TEST_F(VideoDocTest, UndoAndRedoWalkTheSnapshotsAndMarkTheDocumentModified) {
    TestDoc doc;
    doc.OnNewDocument();
    EXPECT_FALSE(doc.CanUndo());
    AddClipUndoable(doc, 2, 0);
    AddClipUndoable(doc, 2, 50'000'000);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ClipCount(doc, 2), 2);

    doc.SetModifiedFlag(false);
    doc.OnEditUndo();
    EXPECT_EQ(ClipCount(doc, 2), 1);
    EXPECT_TRUE(doc.IsModified()) << "undo changes the project";
    doc.OnEditUndo();
    EXPECT_EQ(ClipCount(doc, 2), 0);
    EXPECT_FALSE(doc.CanUndo());
    doc.OnEditRedo();
    doc.OnEditRedo();
    EXPECT_EQ(ClipCount(doc, 2), 2);
    EXPECT_FALSE(doc.CanRedo());

    // A new edit after an undo clears the redo stack: redo can no longer overwrite it.
    doc.OnEditUndo();
    AddClipUndoable(doc, 3, 0);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(ClipCount(doc, 2), 1);
    EXPECT_EQ(ClipCount(doc, 3), 1);
    doc.OnEditUndo();
    EXPECT_EQ(ClipCount(doc, 3), 0);
    EXPECT_EQ(ClipCount(doc, 2), 1);
}

TEST_F(VideoDocTest, TheStacksAreCappedAndNewAndOpenClearThem) {
    TestDoc doc;
    doc.OnNewDocument();
    for (int i = 0; i < int(CVideoDoc::kUndoLimit) + 5; ++i)
        AddClipUndoable(doc, 1, LONGLONG(i) * 20'000'000);
    int undos = 0;
    while (doc.CanUndo()) {
        doc.OnEditUndo();
        ++undos;
    }
    EXPECT_EQ(undos, int(CVideoDoc::kUndoLimit));
    EXPECT_EQ(ClipCount(doc, 1), 5) << "the oldest snapshots went";

    doc.OnEditRedo();
    AddClipUndoable(doc, 1, 0);
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    ASSERT_TRUE(doc.CanRedo());
    doc.OnNewDocument();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());

    fs::path dir = Scratch();
    AddClipUndoable(doc, 1, 0);
    ASSERT_TRUE(doc.OnSaveDocument((dir / "p.vid").string()));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.CanUndo());
    ASSERT_TRUE(doc.OnOpenDocument((dir / "p.vid").string()));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(VideoDocTest, MediaFilesOpenIntoANewUntitledProject) {
    struct Case {
        const char* path;
        long track;
    };
    for (const Case& c : {Case{"/media/holiday.mp4", 0}, Case{"/media/song.wav", 1}}) {
        SCOPED_TRACE(c.path);
        TestDoc doc;
        doc.OnNewDocument();
        ASSERT_TRUE(doc.OnOpenDocument(c.path));
        EXPECT_EQ(ClipCount(doc, c.track), 1);
        EXPECT_EQ(ClipCount(doc, 1 - c.track), 0);
        EXPECT_TRUE(doc.GetPathName().empty());
        EXPECT_TRUE(doc.IsModified());
        ASSERT_TRUE(doc.CanUndo()) << "the import is undoable";
        doc.OnEditUndo();
        EXPECT_EQ(ClipCount(doc, c.track), 0);
    }
    TestDoc doc;
    doc.OnNewDocument();
    AddClipUndoable(doc, 4, 0);
    EXPECT_FALSE(doc.OnOpenDocument("/media/unknown.xyz"));
    EXPECT_EQ(ClipCount(doc, 4), 1) << "a refused file keeps the project";
}

TEST_F(VideoDocTest, ARefusedProjectLeavesTheOpenProjectAsItWas) {
    fs::path dir = Scratch();
    TestDoc doc;
    doc.OnNewDocument();
    AddClipUndoable(doc, 5, 0);
    ASSERT_TRUE(doc.OnSaveDocument((dir / "good.vid").string()));
    std::ifstream in(dir / "good.vid", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        std::string name, content, message;
    };
    const std::vector<Case> cases = {
        {"short.vid", bytes.substr(0, bytes.size() - 3), "Formato de archivo inesperado."},
        {"six.vid", std::string("\x06\0\0\0", 4) + bytes.substr(4), "Error al abrir el documento."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name, std::ios::binary) << c.content;
        doc.messages.clear();
        EXPECT_FALSE(doc.OnOpenDocument((dir / c.name).string()));
        ASSERT_EQ(doc.messages.size(), 1u);
        EXPECT_EQ(doc.messages[0], c.message);
        EXPECT_EQ(ClipCount(doc, 5), 1);
        EXPECT_TRUE(doc.CanUndo());
        EXPECT_EQ(doc.GetPathName(), (dir / "good.vid").string());
    }
}

TEST(ProjectPath, TheExtensionDecides) {
    const std::pair<const char*, bool> cases[] = {
        {"a.vid", true}, {"a.VID", true}, {"/x.y/a.Vid", true}, {"a.vid.mp4", false},
        {"vid", true},   {"a.avi", false}, {"a.", false},       {"/dir.vid/clip", false},
    };
    for (const auto& [path, project] : cases)
        EXPECT_EQ(IsProjectPath(path), project) << path;
}

} // namespace
