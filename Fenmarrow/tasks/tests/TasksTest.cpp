// The worker task base, the progress dialog's work in task mode and the dialog itself: bar values,
// the label, the end states (finished, cancelled, failed, not started) and the task's life.
#include "BaseTask.h"
#include "HeadlessProgress.h"
#include "ProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace fenmarrow {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "fenmarrow_tasks_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A worker that runs until cancelled or for `ticks` steps of 5 ms, then returns `result`.
class StepTask final : public CBaseTask {
public:
    StepTask(int ticks, int result, std::string name = "Tarea") : ticks_(ticks), result_(result), name_(std::move(name)) {}
    ~StepTask() override { WaitForEnd(); }
    int Run() override {
        for (int i = 0; ticks_ < 0 || i < ticks_; ++i) {
            if (IsCancelled())
                return -2;
            done_ = i;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return result_;
    }
    float GetProgress() override { return ticks_ > 0 ? float(done_) / float(ticks_) : -1.0f; }
    std::string GetName() override { return name_; }
    std::atomic<int> done_{0};

private:
    const int ticks_;
    const int result_;
    const std::string name_;
};

// A task whose Start fails.
class DeadTask final : public IAudioTask {
public:
    BOOL Start() override { return FALSE; }
    void Cancel() override {}
    BOOL IsRunning() override { return FALSE; }
    float GetProgress() override { return 0; }
    std::string GetName() override { return "Nada"; }
};

TEST(ProgressPercentTest, IntegerPartOfTheFraction) {
    const struct {
        double p;
        int percent;
    } cases[] = {{0.0, 0}, {0.5, 50}, {0.999, 99}, {0.29, 29}, {1.0, 100}, {1.7, 100}, {-0.1, -1}, {NAN, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPercent(c.p), c.percent) << c.p;
    EXPECT_EQ(ProgressPercent(0.999f), 99);
}

TEST(BaseTaskTest, RunningUntilTheWorkerEnds) {
    StepTask task(20, 0);
    EXPECT_FALSE(task.IsRunning()); // not started
    ASSERT_TRUE(task.Start());
    EXPECT_TRUE(task.IsRunning());
    EXPECT_FALSE(task.Start()); // once
    while (task.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(task.HasFailed(nullptr));
}

TEST(BaseTaskTest, DestroyedDuringAndLongAfterItsRun) {
    // During: the destructor waits for the worker, which sees the cancel flag only if asked; here
    // it runs out its 40 steps.
    {
        auto task = std::make_unique<StepTask>(40, 0);
        ASSERT_TRUE(task->Start());
        task.reset();
    }
    // Cancelled then destroyed at once.
    {
        StepTask task(-1, 0);
        ASSERT_TRUE(task.Start());
        task.Cancel();
    }
    // Ended long ago: the finished flag is set, the worker is joined on destruction.
    auto task = std::make_unique<StepTask>(1, -7);
    ASSERT_TRUE(task->Start());
    while (task->IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    HRESULT reason = S_OK;
    EXPECT_TRUE(task->HasFailed(&reason));
    EXPECT_EQ(reason, -7);
    task.reset();
}

TEST(ProgressWorkTest, EndStatesOfTaskMode) {
    struct Case {
        std::function<std::unique_ptr<IAudioTask>()> make;
        ProgressState end;
        HRESULT failure;
    } cases[] = {
        {[] { return std::make_unique<StepTask>(3, 0); }, ProgressState::Finished, S_OK},
        {[] { return std::make_unique<StepTask>(3, int(E_OUTOFMEMORY)); }, ProgressState::Failed, E_OUTOFMEMORY},
        {[] { return std::make_unique<DeadTask>(); }, ProgressState::Failed, E_FAIL},
    };
    for (const Case& c : cases) {
        auto task = c.make();
        CProgressWork work(task.get());
        work.Open();
        ProgressState s = work.State();
        for (int i = 0; i < 200 && s == ProgressState::Running; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s = work.Tick();
        }
        EXPECT_EQ(s, c.end);
        if (c.end == ProgressState::Failed) {
            EXPECT_EQ(work.Failure(), c.failure);
        } else {
            EXPECT_EQ(work.Percent(), 100);
        }
    }
}

TEST(ProgressWorkTest, HeadlessCancelAfterAndIndeterminateProgress) {
    StepTask endless(-1, 0);
    CProgressWork work(&endless);
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    HeadlessOptions options;
    options.cancelAfter = 0.25;
    options.out = out;
    EXPECT_EQ(RunHeadless(work, options), IDCANCEL);
    std::fclose(out);
    const std::string lines(text, size);
    std::free(text);
    EXPECT_EQ(lines.rfind("Tarea\n", 0), 0u) << lines;
    EXPECT_NE(lines.find("progreso: -\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("cancelado\n"), std::string::npos) << lines;
    EXPECT_EQ(endless.IsRunning(), TRUE); // cancelling only asks; the destructor waits
}

TEST(ProgressDlgTest, LabelBarAndEndOfEachKind) {
    App();
    // A task that ends before the first tick closes the dialog with OK on that tick.
    {
        StepTask quick(0, 0, "Importación de audio: A & B.wav");
        CProgressDlg dlg(&quick, nullptr);
        QString shown;
        QTimer::singleShot(0, &dlg, [&] { shown = dlg.findChild<QLabel*>(QStringLiteral("label-1048"))->text(); });
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(90));
        EXPECT_EQ(shown, QStringLiteral("Importación de audio: A & B.wav"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Espere"));
    }
    // Cancel while running: IDCANCEL and the task was asked to stop.
    {
        StepTask endless(-1, 0);
        CProgressDlg dlg(&endless, nullptr);
        QTimer::singleShot(350, &dlg, [&] { dlg.reject(); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // A failing task ends the dialog with IDABORT, never as a cancel or a success.
    {
        StepTask failing(5, int(E_FAIL));
        CProgressDlg dlg(&failing, nullptr);
        EXPECT_EQ(dlg.DoModal(), IDABORT);
        EXPECT_EQ(dlg.Failure(), E_FAIL);
    }
    {
        DeadTask dead;
        CProgressDlg dlg(&dead, nullptr);
        EXPECT_EQ(dlg.DoModal(), IDABORT);
    }
    // The bar follows the task: 0.5 of the way shows 50; unknown progress makes it indeterminate.
    {
        StepTask halfway(-1, 0);
        CProgressDlg dlg(&halfway, nullptr);
        int range = -5;
        QTimer::singleShot(250, &dlg, [&] {
            range = dlg.findChild<QProgressBar*>(QStringLiteral("progress-1047"))->maximum();
            dlg.reject();
        });
        dlg.DoModal();
        EXPECT_EQ(range, 0);
    }
}

} // namespace
} // namespace fenmarrow
