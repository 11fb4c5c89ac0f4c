// The document's queue: run order, failed starts, cancels, re-entry, notifications, power-off.
#include "FakeDevices.h"

#include "engine/DeviceIds.h"
#include "engine/Notifications.h"
#include "engine/TranscodeTask.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A task that runs for `runPolls` polls and then, when the queue allowed it, commits its outputs
// for `commitPolls` more (logging "committed NAME" at the end of the commit).
class CommittingTask : public FakeTask {
public:
    CommittingTask(std::string name, int runPolls, int commitPolls)
        : FakeTask(name, true, runPolls + commitPolls), runPolls_(runPolls), commitPolls_(commitPolls) {}
    void AllowCommitBeside() override { beside_ = true; }
    bool IsCommitting() const override { return beside_ && polled_ >= runPolls_; }
    bool Poll() override {
        ++polled_;
        if (polled_ == runPolls_ + commitPolls_)
            g_log.push_back("committed " + Name());
        return FakeTask::Poll();
    }
    void Stop() override {
        if (IsCommitting() && polled_ < runPolls_ + commitPolls_)
            g_log.push_back("committed " + Name());
        FakeTask::Stop();
    }

private:
    int runPolls_;
    int commitPolls_;
    int polled_ = 0;
    bool beside_ = false;
};

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ui = std::make_shared<RecordingUI>();
        previousUi = SetUserInterface(ui);
        power = std::make_shared<CountingPower>();
        previousPower = sys::SetPowerManager(power);
        doc = std::make_unique<CQuenlixDoc>(MakeFakeDevices);
        doc->AddView(&view);
    }
    void TearDown() override {
        doc.reset();
        SetUserInterface(previousUi);
        sys::SetPowerManager(previousPower);
    }

    // Queues fake tasks as one batch, first name first (as CreateTasks lists them).
    std::vector<FakeTask*> Batch(std::initializer_list<std::string> names) {
        TaskList tasks;
        std::vector<FakeTask*> raw;
        for (const auto& n : names) {
            auto t = std::make_unique<FakeTask>(n, true, 2);
            raw.push_back(t.get());
            tasks.push_back(std::move(t));
        }
        doc->QueueTasks(std::move(tasks));
        return raw;
    }
    void Queue(std::unique_ptr<FakeTask> task) {
        TaskList tasks;
        tasks.push_back(std::move(task));
        doc->QueueTasks(std::move(tasks));
    }
    bool Step() {
        bool idle = false;
        std::string text;
        float progress = 0;
        doc->ProcessQueue(idle, text, progress);
        lastText = text;
        return idle;
    }
    // Names in the order they were started.
    static std::vector<std::string> Started() {
        std::vector<std::string> out;
        for (const auto& e : g_log)
            if (e.rfind("start ", 0) == 0)
                out.push_back(e.substr(6));
        return out;
    }
    static int Count(const std::string& entry) { return int(std::count(g_log.begin(), g_log.end(), entry)); }

    std::shared_ptr<RecordingUI> ui;
    std::shared_ptr<IUserInterface> previousUi;
    std::shared_ptr<CountingPower> power;
    std::shared_ptr<sys::PowerManager> previousPower;
    std::unique_ptr<CQuenlixDoc> doc;
    LogView view;
    std::string lastText;
};

TEST_F(QueueTest, NewestBatchRunsFirstAndLastItemFirst) {
    Batch({"A1", "A2", "A3"});
    Step(); // starts A3
    Batch({"B1", "B2", "B3"});
    for (int i = 0; i < 20 && !Step();)
        ++i;
    EXPECT_EQ(Started(), (std::vector<std::string>{"A3", "B3", "B2", "B1", "A2", "A1"}));
    EXPECT_TRUE(doc->IsIdle());
}

TEST_F(QueueTest, StatusTextCountsTheRunningTask) {
    Queue(std::make_unique<FakeTask>("last", true, 3));
    Step();
    EXPECT_EQ(lastText, "Queda(n) 1 transferencia(s)\nTransfiriendo last");
    Batch({"x", "y"});
    Step();
    EXPECT_EQ(lastText, "Queda(n) 3 transferencia(s)\nTransfiriendo last");
}

TEST_F(QueueTest, FailedStartIsDeletedWithoutNotificationAndTheNextRuns) {
    TaskList tasks;
    tasks.push_back(std::make_unique<FakeTask>("third"));
    tasks.push_back(std::make_unique<FakeTask>("second", false));
    tasks.push_back(std::make_unique<FakeTask>("first"));
    doc->QueueTasks(std::move(tasks));
    for (int i = 0; i < 10 && !Step();)
        ++i;
    EXPECT_EQ(Started(), (std::vector<std::string>{"first", "second", "third"}));
    // Two finished announcements (device, view), none for the failed start.
    EXPECT_EQ(Count("view 100"), 2);
    auto del = std::find(g_log.begin(), g_log.end(), "delete second");
    auto startThird = std::find(g_log.begin(), g_log.end(), "start third");
    EXPECT_LT(del, startThird);
}

TEST_F(QueueTest, FailedTaskIsNotAnnouncedAsFinished) {
    Queue(std::make_unique<FakeTask>("bad", true, 1, true));
    Step();
    EXPECT_EQ(Count("view 100"), 0);
    EXPECT_EQ(Count("delete bad"), 1);
}

TEST_F(QueueTest, CancelStopsTheRunningTaskAnnouncesAndStartsTheNext) {
    Batch({"q1", "q2"});
    Queue(std::make_unique<FakeTask>("run", true, 100));
    Step();
    g_log.clear();
    doc->CancelCurrentTask();
    EXPECT_EQ(g_log, (std::vector<std::string>{"stop run", "delete run", "device Src 101", "page Src 101",
                                               "device Tgt 101", "view 101", "start q2"}));
    EXPECT_EQ(doc->QueuedTaskCount(), 1u);
}

TEST_F(QueueTest, CancelWithoutRunningTaskKeepsTheQueue) {
    Batch({"q1", "q2"});
    doc->CancelCurrentTask();
    EXPECT_EQ(doc->QueuedTaskCount(), 2u);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(QueueTest, NotifyReceiverReenteringProcessQueueIsTurnedAway) {
    Batch({"b", "a"});
    int nested = 0;
    view.onNotify = [&](UINT code) {
        if (code != NOTIFY_TASK_FINISHED)
            return;
        bool idle = false;
        std::string text = "kept";
        float progress = 0.25f;
        doc->ProcessQueue(idle, text, progress);
        EXPECT_EQ(text, "kept");
        EXPECT_FLOAT_EQ(progress, 0.25f);
        ++nested;
    };
    for (int i = 0; i < 10 && !Step();)
        ++i;
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(Started(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(QueueTest, CancelDuringStartIsServedByTheNextStep) {
    auto task = std::make_unique<FakeTask>("boxed", true, 100);
    task->onStart = [&] { doc->CancelCurrentTask(); };
    Queue(std::move(task));
    Step(); // Start shows a box in which the user cancels: nothing is deleted under Start
    EXPECT_EQ(Count("stop boxed"), 0);
    EXPECT_EQ(Count("delete boxed"), 0);
    Step(); // the pending cancel
    EXPECT_EQ(Count("stop boxed"), 1);
    EXPECT_EQ(Count("delete boxed"), 1);
    EXPECT_EQ(Count("view 101"), 1);
    EXPECT_TRUE(doc->IsIdle());
}

struct PowerCase {
    const char* name;
    bool startOk;
    bool cancel;
};

class PowerOffTest : public QueueTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerOffTest, ArmedPowerOffWhenTheQueueRunsEmpty) {
    const PowerCase& c = GetParam();
    Queue(std::make_unique<FakeTask>("only", c.startOk, c.cancel ? 100 : 2));
    doc->SetPowerOffArmed(true);
    Step();
    if (c.cancel)
        doc->CancelCurrentTask();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(power->powerOffs, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, PowerOffTest,
                         ::testing::Values(PowerCase{"finished", true, false},
                                           PowerCase{"failedStart", false, false},
                                           PowerCase{"cancelled", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, NoPowerOffWhenNotArmed) {
    Queue(std::make_unique<FakeTask>("only"));
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(power->powerOffs, 0);
}

TEST_F(QueueTest, NotifyGoesToDevicesAndWindowedPagesThenViewsThenDocument) {
    doc->Notify(NOTIFY_FILES_CHANGED, 0);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"device Src 105", "page Src 105", "device Tgt 105", "view 105"}));
}

TEST_F(QueueTest, DestructorStopsTheRunningTaskBeforeTheDevicesGo) {
    Queue(std::make_unique<FakeTask>("running", true, 100));
    Step();
    g_log.clear();
    doc.reset();
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "stop running");
    auto destroyed = std::find(g_log.begin(), g_log.end(), "destroy Src");
    EXPECT_LT(std::find(g_log.begin(), g_log.end(), "delete running"), destroyed);
}

TEST_F(QueueTest, CommitRunsBesideTheNextTaskAndIsAnnouncedWhenDone) {
    TaskList tasks;
    tasks.push_back(std::make_unique<CommittingTask>("second", 2, 3));
    tasks.push_back(std::make_unique<CommittingTask>("first", 2, 3));
    doc->QueueTasks(std::move(tasks));
    int steps = 0;
    while (!Step() && steps < 50)
        ++steps;
    auto at = [](const std::string& entry) { return std::find(g_log.begin(), g_log.end(), entry); };
    // The second starts while the first commits; each is announced only after its commit.
    EXPECT_LT(at("start second"), at("committed first"));
    EXPECT_LT(at("committed first"), at("view 100"));
    EXPECT_EQ(Count("view 100"), 2);
    EXPECT_LT(at("committed second"), g_log.end());
    EXPECT_TRUE(doc->IsIdle());
}

TEST_F(QueueTest, QueueIsNotIdleWhileTheLastCommitRuns) {
    Queue(std::make_unique<CommittingTask>("only", 1, 3));
    EXPECT_FALSE(Step()); // runs, then commits
    EXPECT_FALSE(doc->HasCurrentTask());
    EXPECT_FALSE(doc->IsIdle());
    EXPECT_FALSE(Step());
    EXPECT_EQ(Count("view 100"), 0);
    while (!Step()) {
    }
    EXPECT_EQ(Count("view 100"), 1);
    EXPECT_TRUE(doc->IsIdle());
}

TEST_F(QueueTest, CancelLeavesTheCommitOfTheEndedTask) {
    TaskList tasks;
    tasks.push_back(std::make_unique<FakeTask>("next", true, 100));
    tasks.push_back(std::make_unique<CommittingTask>("ended", 1, 5));
    doc->QueueTasks(std::move(tasks));
    Step(); // "ended" commits, "next" runs
    doc->CancelCurrentTask();
    EXPECT_EQ(Count("stop next"), 1);
    EXPECT_EQ(Count("stop ended"), 0);
    while (!Step()) {
    }
    EXPECT_EQ(Count("committed ended"), 1);
    EXPECT_EQ(Count("view 100"), 1);
}

TEST_F(QueueTest, FindDeviceByNameTakesTheDirection) {
    EXPECT_EQ(doc->FindDeviceByName("Src", 0), doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
    EXPECT_EQ(doc->FindDeviceByName("Src", 1), nullptr);
    EXPECT_EQ(doc->FindDeviceByName("src", 0), nullptr);
}

TEST_F(QueueTest, SendToUnknownTargetMakesNoTask) {
    EXPECT_FALSE(doc->SendTo("Nadie", {"/x/a.mp4"}));
    EXPECT_TRUE(doc->IsIdle());
    EXPECT_TRUE(doc->SendTo("Tgt", {"/x/a.mp4"}));
    EXPECT_EQ(doc->QueuedTaskCount(), 1u);
    EXPECT_EQ(Count("tasklist"), 1);
}

TEST_F(QueueTest, CreateTasksNamesAndKinds) {
    auto* src = static_cast<CSourceDevice*>(doc->FindDeviceByName("Src", 0));
    auto* tgt = static_cast<CTargetDevice*>(doc->FindDeviceByName("Tgt", 1));
    TaskList tasks;
    std::vector<std::string> files = {"/a/clip.one.avi", "/a/notes.txt", "/a/song.mp3", "/a/NAME"};
    ASSERT_TRUE(src->CreateTasks(tasks, tgt, &files));
    ASSERT_EQ(tasks.size(), 2u);
    auto* first = dynamic_cast<CTranscodeTask*>(tasks.front().get());
    auto* second = dynamic_cast<CTranscodeTask*>(tasks.back().get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetName(), "clip.one");
    EXPECT_FALSE(first->IsAudioOnly());
    EXPECT_EQ(second->GetName(), "song");
    EXPECT_TRUE(second->IsAudioOnly());
    EXPECT_EQ(ui->messages, (std::vector<std::string>{"El formato de /a/notes.txt no es compatible.",
                                                      "El formato de /a/NAME no es compatible."}));
}

TEST_F(QueueTest, RefusingTargetKeepsTheSelection) {
    auto* src = static_cast<CSourceDevice*>(doc->FindDeviceByName("Src", 0));
    auto* tgt = static_cast<FakeTarget*>(doc->FindDeviceByName("Tgt", 1));
    auto* page = static_cast<FakePage*>(src->GetPage());
    page->selection = {"/a/x.mp4"};
    tgt->allow = false;
    doc->AddTasks(src, nullptr, tgt);
    EXPECT_TRUE(doc->IsIdle());
    EXPECT_EQ(page->selection.size(), 1u);
    EXPECT_TRUE(ui->messages.empty());
    tgt->allow = true;
    doc->AddTasks(src, nullptr, tgt);
    EXPECT_EQ(doc->QueuedTaskCount(), 1u);
    EXPECT_TRUE(page->selection.empty());
}

} // namespace
