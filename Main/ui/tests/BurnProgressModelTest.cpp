// The burn progress dialog's decisions over a scripted engine: bars from fractions, the result
// read once at done, a failure's message, and a cancel that keeps polling until the engine is done.
#include "BurnProgressModel.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

struct Step {
    float total;
    float current;
    const char* status;
    bool done;
};

// An engine that answers its progress from a script (the last step repeats) and counts calls.
struct ScriptedEngine {
    std::deque<Step> steps;
    bool failed = false;
    std::string message;
    int results = 0;
    int cancels = 0;

    discengines::EngineJobSlots Slots() {
        return {[this](float* t, float* c, BSTR* s, VARIANT_BOOL* d) {
                    const Step step = steps.front();
                    if (steps.size() > 1)
                        steps.pop_front();
                    *t = step.total;
                    *c = step.current;
                    *s = core::AllocBstrUtf8(step.status);
                    *d = step.done ? VARIANT_TRUE : VARIANT_FALSE;
                    return S_OK;
                },
                [this](VARIANT_BOOL* f, BSTR* m) {
                    ++results;
                    *f = failed ? VARIANT_TRUE : VARIANT_FALSE;
                    *m = core::AllocBstrUtf8(message);
                    return S_OK;
                },
                [this] {
                    ++cancels;
                    return S_OK;
                }};
    }
};

} // namespace

TEST(BurnProgressModel, BarsAreFractionsTimesAHundredTruncated) {
    struct Case {
        float total, current;
        int totalBar, currentBar;
    } cases[] = {{0.5f, 0.254f, 50, 25}, {0, 0, 0, 0}, {1, 0.999f, 100, 99}, {1.5f, -0.2f, 100, 0}};
    for (const Case& c : cases) {
        ScriptedEngine engine;
        engine.steps = {{c.total, c.current, "Grabando...", false}};
        BurnProgressModel model(engine.Slots());
        const auto tick = model.OnTimer();
        EXPECT_EQ(tick.total, c.totalBar) << c.total;
        EXPECT_EQ(tick.current, c.currentBar) << c.current;
        EXPECT_EQ(tick.status, "Grabando...");
        EXPECT_FALSE(tick.ended);
        EXPECT_EQ(engine.results, 0);
    }
}

TEST(BurnProgressModel, DoneAtTheFirstTickEndsWithThatTicksBars) {
    ScriptedEngine engine;
    engine.steps = {{1, 0.5f, "Finalizando...", true}};
    BurnProgressModel model(engine.Slots());
    const auto tick = model.OnTimer();
    EXPECT_TRUE(tick.ended);
    EXPECT_EQ(tick.total, 100);
    EXPECT_EQ(tick.current, 50);
    EXPECT_FALSE(tick.showError);
    EXPECT_TRUE(model.Succeeded());
    EXPECT_EQ(engine.results, 1);
    model.OnTimer(); // the result is read once
    EXPECT_EQ(engine.results, 1);
}

TEST(BurnProgressModel, AFailureShowsTheEnginesMessageAndIsNoSuccess) {
    ScriptedEngine engine;
    engine.steps = {{0.2f, 0.2f, "Grabando...", false}, {0.2f, 0.2f, "", true}};
    engine.failed = true;
    engine.message = "Error al grabar en stdio:/dev/full: No space left on device.";
    BurnProgressModel model(engine.Slots());
    EXPECT_FALSE(model.OnTimer().ended);
    const auto tick = model.OnTimer();
    EXPECT_TRUE(tick.ended);
    EXPECT_TRUE(tick.showError);
    EXPECT_EQ(tick.message, engine.message);
    EXPECT_FALSE(model.Succeeded());
}

TEST(BurnProgressModel, CancelWaitsForTheEngineToBeDone) {
    ScriptedEngine engine;
    engine.steps = {{0.3f, 0.3f, "Grabando...", false}, {0.3f, 0.3f, "Grabando...", false},
                    {0.3f, 0.3f, "Grabando...", false}, {0.3f, 0.3f, "", true}};
    engine.failed = true;
    engine.message = "La grabación se ha cancelado.";
    BurnProgressModel model(engine.Slots());
    model.OnTimer();
    model.RequestCancel();
    model.RequestCancel();
    EXPECT_EQ(engine.cancels, 1);
    auto tick = model.OnTimer();
    EXPECT_FALSE(tick.ended);
    EXPECT_EQ(tick.status, CancellingText());
    EXPECT_FALSE(model.OnTimer().ended);
    tick = model.OnTimer();
    EXPECT_TRUE(tick.ended);
    EXPECT_FALSE(tick.showError); // the user's own cancel gives no message
    EXPECT_FALSE(model.Succeeded());
}

TEST(BurnProgressModel, ACancelThatCameTooLateIsStillNoSuccess) {
    ScriptedEngine engine;
    engine.steps = {{0.9f, 0.9f, "Grabando...", false}, {1, 1, "", true}};
    BurnProgressModel model(engine.Slots());
    model.OnTimer();
    model.RequestCancel();
    EXPECT_TRUE(model.OnTimer().ended);
    EXPECT_FALSE(model.Succeeded());
}
