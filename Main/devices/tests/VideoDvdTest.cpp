// The video DVD target: the capacity arithmetic as a table, the check against queued tasks (each
// keeping the rate decided when it was queued), the gauge by disc type and the titles.
#include "devices/ComputerSrcDev.h"
#include "devices/DvdCapacity.h"
#include "devices/VideoDVDTgtDev.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceTitle.h"
#include "engine/QuenlixDoc.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "DiscEngineClasses.h"
#include "ScratchDataHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(DvdCapacity, Decisions) {
    using K = CapacityDecision::Kind;
    struct Case {
        const char* what;
        double seconds;
        std::int64_t existing;
        std::int64_t queued;
        std::int64_t capacity;
        K kind;
    } cases[] = {
        {"empty folder, nothing selected", 0, 0, 0, kDvdSingleLayer, K::Fits},
        {"an hour on an empty single layer", 3600, 0, 0, kDvdSingleLayer, K::Fits},
        {"files already over capacity", 60, kDvdSingleLayer + 1, 0, kDvdSingleLayer, K::NoRoom},
        {"no duration and no room", 0, kDvdSingleLayer + 1, 0, kDvdSingleLayer, K::NoRoom},
        {"two hours: lower rate", 7200, 0, 0, kDvdSingleLayer, K::LowerRate},
        {"two hours on a double layer", 7200, 0, 0, kDvdDoubleLayer, K::Fits},
        {"queued tasks fill the disc", 600, 0, kDvdSingleLayer - 1000, kDvdSingleLayer, K::NoRoom},
        {"twenty hours: under 500 kbit/s", 72000, 0, 0, kDvdSingleLayer, K::NoRoom},
    };
    for (const Case& c : cases) {
        const CapacityDecision d = DecideCapacity(c.seconds, 8000, 192, c.existing, c.queued, c.capacity);
        EXPECT_EQ(c.kind, d.kind) << c.what;
    }
    EXPECT_EQ(3'686'400'000LL, TransferEstimate(3600, 8000, 192));
    EXPECT_EQ(0, TransferEstimate(0, 8000, 192));
    // The lowered rate makes the transfer fit with its margin.
    const CapacityDecision lower = DecideCapacity(7200, 8000, 192, 0, 0, kDvdSingleLayer);
    ASSERT_EQ(K::LowerRate, lower.kind);
    EXPECT_GT(lower.newVideoKbit, 500);
    EXPECT_LT(lower.newVideoKbit, 8000);
    EXPECT_LE(WithMuxMargin(TransferEstimate(7200, lower.newVideoKbit, 192)), kDvdSingleLayer);
}

TEST(DvdCapacity, Gauge) {
    struct Case {
        std::int64_t bytes;
        std::int64_t capacity;
        int position;
    } cases[] = {{0, kDvdSingleLayer, 0},
                 {kDvdSingleLayer / 2, kDvdSingleLayer, 500},
                 {kDvdSingleLayer / 2, kDvdDoubleLayer, 276},
                 {kDvdSingleLayer * 2, kDvdSingleLayer, 2000}};
    for (const Case& c : cases)
        EXPECT_EQ(c.position, FillGaugePosition(c.bytes, c.capacity)) << c.bytes << " / " << c.capacity;
}

// Records the message boxes.
class RecordingUi : public CConsoleUserInterface {
public:
    void MessageBox(const std::string& text, MessageIcon) override { messages.push_back(text); }
    int MessageCount() const { return int(messages.size()); }
    std::vector<std::string> messages;
};

// A source whose selection lasts as long as the test says.
class TimedSource : public CComputerSrcDev {
public:
    using CComputerSrcDev::CComputerSrcDev;
    double GetSelectedDuration() override { return seconds; }
    double seconds = 0;
};

class VideoDvdTarget : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("videodvd");
        discengines::RegisterDiscEngineClasses();
        ui = std::make_shared<RecordingUi>();
        previous = SetUserInterface(ui);
        doc = std::make_unique<CQuenlixDoc>([this](CQuenlixDoc& d, DeviceList& devices) {
            auto s = std::make_unique<TimedSource>(&d);
            source = s.get();
            devices.push_back(std::move(s));
            auto t = std::make_unique<CVideoDVDTgtDev>(&d);
            target = t.get();
            devices.push_back(std::move(t));
        });
    }
    void TearDown() override {
        doc.reset();
        SetUserInterface(previous);
        scratch.reset();
    }
    void Queue(double seconds, const char* name) {
        source->seconds = seconds;
        std::vector<std::string> files = {std::string("/nonexistent/") + name + ".mp4"};
        doc->AddTasks(source, &files, target);
    }
    CTranscodeTask* Queued(const std::string& name) {
        for (ITask* t : doc->QueuedTasks())
            if (auto* task = dynamic_cast<CTranscodeTask*>(t); task && task->GetName() == name)
                return task;
        return nullptr;
    }
    std::optional<ScratchDataHome> scratch;
    std::shared_ptr<RecordingUi> ui;
    std::shared_ptr<IUserInterface> previous;
    std::unique_ptr<CQuenlixDoc> doc;
    TimedSource* source = nullptr;
    CVideoDVDTgtDev* target = nullptr;
};

TEST_F(VideoDvdTarget, BurnFolderProfileAndEngine) {
    EXPECT_EQ(target->GetName(), "DVD de vídeo");
    EXPECT_TRUE(fs::is_directory(target->GetBurnFolder()));
    EXPECT_NE(std::string::npos, target->GetBurnFolder().find("Castrona/Sarvodan/DVD Video Burning"));
    EXPECT_EQ(1, target->Handler().GetCurrentProfile()); // PAL by default
    EXPECT_NE(nullptr, target->GetEngine());
}

TEST_F(VideoDvdTarget, QueuedTasksCountAndKeepTheirRate) {
    int asked = 0;
    target->askOkCancel = [&](const std::string&) { return ++asked, true; };
    // Two hours do not fit at 8,000 kbit/s: the rate is lowered and the task queued with it.
    Queue(7200, "long");
    ASSERT_EQ(1, asked);
    CTranscodeTask* first = Queued("long");
    ASSERT_NE(nullptr, first);
    const int lowered = int(target->Handler().m_video.bitrate);
    EXPECT_LT(lowered, 8000);
    EXPECT_GT(target->GetQueuedEstimate(), kDvdSingleLayer * 9 / 10);
    // A second transfer finds the disc taken by the queued one and is refused.
    Queue(600, "more");
    EXPECT_EQ(nullptr, Queued("more"));
    EXPECT_EQ(1, ui->MessageCount());
    // That check selected the profile again; the queued task still gets its own rate.
    EXPECT_EQ(8000, target->Handler().m_video.bitrate);
    target->PrepareTarget(source, first);
    EXPECT_EQ(lowered, target->Handler().m_video.bitrate);
}

TEST_F(VideoDvdTarget, CancelledOfferQueuesNothing) {
    target->askOkCancel = [](const std::string&) { return false; };
    Queue(7200, "long");
    EXPECT_EQ(nullptr, Queued("long"));
    Queue(3600, "hour");
    EXPECT_NE(nullptr, Queued("hour"));
    EXPECT_EQ(0, ui->MessageCount());
}

TEST_F(VideoDvdTarget, ExistingFilesAndDiscType) {
    const fs::path folder = target->GetBurnFolder();
    for (const char* name : {"a.mpeg", "b.mpeg"}) {
        std::ofstream(folder / name).close();
        fs::resize_file(folder / name, 2'400'000'000ULL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ofstream(folder / "notes.txt") << "x";
    EXPECT_EQ(4'800'000'000LL, target->GetExistingSize());
    // Over a single layer: refused with 296, even with no duration.
    Queue(0, "none");
    EXPECT_EQ(nullptr, Queued("none"));
    ASSERT_EQ(1, ui->MessageCount());
    EXPECT_EQ(NoFreeSpaceText(), ui->messages[0]);
    target->SetDiscType(1);
    Queue(600, "fits");
    EXPECT_NE(nullptr, Queued("fits"));
    // Titles: the .mpeg files oldest first, names without extension.
    std::list<std::unique_ptr<CDeviceTitle>> titles;
    EXPECT_TRUE(target->GetTitles(titles));
    ASSERT_EQ(2u, titles.size());
    EXPECT_EQ("a", titles.front()->title);
    EXPECT_EQ("b", titles.back()->title);
}

} // namespace
