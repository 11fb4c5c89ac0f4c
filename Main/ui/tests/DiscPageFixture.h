// Test fixture of the video disc target pages: a private data folder, the console user
// interface, the device (its real engine) and its page, made in that order and gone in reverse.
#pragma once

#include "engine/ConsoleUserInterface.h"

#include "DiscEngineClasses.h"
#include "ScratchDataHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

template <typename Device, typename Page> class DiscPageFixture : public ::testing::Test {
protected:
    // Call from SetUp, after the test's QApplication exists.
    void MakePage(const std::string& scratchName) {
        discengines::RegisterDiscEngineClasses();
        scratch.emplace(scratchName);
        ui = std::make_shared<CConsoleUserInterface>(stdout);
        previous = SetUserInterface(ui);
        device.emplace(nullptr);
        page.emplace(nullptr, &*device);
    }
    void TearDown() override {
        page.reset();
        device.reset();
        if (ui)
            SetUserInterface(previous);
        scratch.reset();
    }
    std::optional<ScratchDataHome> scratch;
    std::shared_ptr<CConsoleUserInterface> ui;
    std::shared_ptr<IUserInterface> previous;
    std::optional<Device> device;
    std::optional<Page> page;
};
