// The recording dialog's steps over stand-in recorders and a collecting device: meters, elapsed
// time, record and pause, a recorder that fails, one that never returns, and the format values.
#include "RecordSession.h"

#include "RecordStubs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace fenmarrow;
namespace fs = std::filesystem;

using namespace recordtest;

TEST(RecordSession, MetersAndRecordingFollowTheButtons) {
    auto recorder = core::MakeCom<StubRecorder>();
    auto device = core::MakeCom<CollectingDevice>();
    CRecordSession session(device.Get(), 44100, 2, 16, Maker(recorder));
    session.Start();
    WaitFor([&] { return session.OnTimer().meter0 != -100; });
    const auto waiting = session.OnTimer();
    EXPECT_EQ(waiting.meter0, -6); // 0.5
    EXPECT_EQ(waiting.meter1, -18); // 0.125
    EXPECT_EQ(device->blocks, 0); // meters run, nothing is written before the record button
    EXPECT_FALSE(session.KeepEnabled());
    session.OnRecord();
    EXPECT_TRUE(session.KeepEnabled());
    WaitFor([&] { return device->blocks > 3; });
    session.OnPause();
    const long paused = device->blocks;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(device->blocks - paused, 1); // at most the block in flight
    EXPECT_TRUE(session.Finish());
    EXPECT_TRUE(device->started && device->stopped);
    EXPECT_EQ(session.SamplesRecorded(), LONGLONG(device->blocks) * 512);
}

TEST(RecordSession, FailuresAndAStuckRecorderEndTheDialog) {
    {
        auto recorder = core::MakeCom<StubRecorder>();
        recorder->failStart = true;
        auto device = core::MakeCom<CollectingDevice>();
        CRecordSession session(device.Get(), 44100, 2, 16, Maker(recorder));
        session.Start();
        WaitFor([&] { return session.OnTimer().failed; });
        EXPECT_TRUE(session.OnTimer().failed); // string 150, closed as cancelled
        session.Finish();
        EXPECT_FALSE(device->started);
    }
    {
        CRecordSession session(nullptr, 44100, 2, 16, [](IAudioRecorder**) { return REGDB_E_CLASSNOTREG; });
        session.Start();
        WaitFor([&] { return session.OnTimer().failed; });
        EXPECT_EQ(session.Result(), REGDB_E_CLASSNOTREG);
    }
    {
        auto recorder = core::MakeCom<StubRecorder>();
        recorder->hang = std::chrono::milliseconds(4000); // a read that does not return in time
        auto device = core::MakeCom<CollectingDevice>();
        CRecordSession session(device.Get(), 44100, 2, 16, Maker(recorder));
        session.Start();
        session.OnRecord();
        WaitFor([&] { return recorder->reading.load(); });
        EXPECT_FALSE(session.Finish()); // gives up after 2 s; the thread ends on its own
    }
}

TEST(RecordSession, MeterAndElapsedTime) {
    EXPECT_EQ(PeakToMeter(0.0f), -100);
    EXPECT_EQ(PeakToMeter(1.0f), 0);
    EXPECT_EQ(PeakToMeter(0.5f), -6);
    EXPECT_EQ(PeakToMeter(1e-9f), -100);
    auto recorder = core::MakeCom<StubRecorder>();
    recorder->channels = 1;
    auto device = core::MakeCom<CollectingDevice>();
    CRecordSession session(device.Get(), 1024, 1, 16, Maker(recorder)); // one block a second
    session.Start();
    session.OnRecord();
    WaitFor([&] { return session.SamplesRecorded() >= 1024; });
    session.OnPause();
    session.Finish();
    const LONGLONG frames = session.SamplesRecorded();
    const auto tick = session.OnTimer();
    EXPECT_EQ(tick.elapsed, "00:00:0" + std::to_string(frames / 1024) + ":000");
}

TEST(RecordFormatValues, FirstFreeRecordingNameAndTheChecks) {
    const fs::path dir = fs::temp_directory_path() / ("recfmt-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "Recording1.wav") << "x";
    std::ofstream(dir / "Recording2.wav") << "x";
    RecordFormat f = DefaultRecordFormat(dir.string());
    EXPECT_EQ(f.target, (dir / "Recording3.wav").string());
    EXPECT_EQ(f.sampleRate, 44100);
    EXPECT_EQ(f.bits, 16);
    EXPECT_EQ(f.channels, 2);
    fs::remove_all(dir);
    struct Case {
        long rate;
        short bits, channels;
        bool ok;
    };
    for (const Case c : {Case{48000, 32, 1, true}, Case{512000, 8, 2, true}, Case{0, 16, 2, false},
                         Case{512001, 16, 2, false}, Case{44100, 12, 2, false}, Case{44100, 16, 3, false}}) {
        RecordFormat v{"x.wav", c.rate, c.bits, c.channels};
        EXPECT_EQ(CheckRecordFormat(v).empty(), c.ok) << c.rate << " " << c.bits << " " << c.channels;
    }
}
