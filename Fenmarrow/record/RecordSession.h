// Recording without its windows: RECORDSTATE and the recording thread, the recording dialog's
// steps (CRecordSession: record and pause buttons, the 50 ms timer's meters and elapsed time,
// "Conservar" and "Descartar" that wait at most 2 s for the thread), the format dialog's values
// (CFormatDlg's profile defaults and the first free "RecordingN.wav"), and the insertion of the kept
// recording as the undoable change "Grabar".
#pragma once

#include "Record.h"

#include "audioengine/AudioEngine.h"
#include "ravelin/Ravelin.h"

#include "core/ComPtr.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fenmarrow {

// Shared by the dialog and the recording thread: the flags and counts are atomics, the peaks are
// read and written under their mutex, everything else is set before the thread starts.
struct RECORDSTATE {
    ComPtr<IAudioDevice> writer;
    std::atomic<HRESULT> result{S_OK};
    std::atomic<bool> stop{false}, record{false}, finished{false};
    std::atomic<bool> discard{false}; // set before `stop`: the writer drops the recording instead of keeping it
    long inputDevice = 0;
    long sampleRate = 44100;
    short channels = 2;
    short bitsPerSample = 16;
    std::atomic<LONGLONG> samplesRecorded{0};
    std::mutex peakLock;
    float peak0 = 0, peak1 = 0;
    // Creates the recorder (CoCreateInstance of CLSID_AudioRecorder in the program).
    std::function<HRESULT(IAudioRecorder**)> createRecorder;
};

// The recording thread's body; sets `finished` last on every way out.
void RecordThreadProc(std::shared_ptr<RECORDSTATE> state);

HRESULT CreateRecorderByClass(IAudioRecorder** recorder);

// A level meter's position for a peak: -100 for silence, else 20 log10(peak) truncated.
int PeakToMeter(float peak);

class CRecordSession {
public:
    static constexpr int kTimerMs = 50;
    static constexpr int kFinishWaitMs = 2000;

    CRecordSession(IAudioDevice* writer, long sampleRate, short channels, short bits,
                   std::function<HRESULT(IAudioRecorder**)> createRecorder = CreateRecorderByClass);
    ~CRecordSession();

    // Initialisation: clears the state and starts the thread.
    void Start();
    void OnRecord() { state_->record = true; keepEnabled_ = true; }
    void OnPause() { state_->record = false; }
    bool KeepEnabled() const { return keepEnabled_; }

    struct Tick {
        bool failed = false; // show string 150 and close as cancelled
        int meter0 = -100, meter1 = -100;
        std::string elapsed; // "00:00:01:000"
    };
    Tick OnTimer();

    // "Conservar" (keep) or "Descartar" (keep false): stop the thread and wait for it, at most 2 s;
    // false when it had not finished by then (the dialog closes with a message, the thread ends on
    // its own and its recording is not kept, since nothing is inserted from it).
    bool Finish(bool keep = true);
    HRESULT Result() const { return state_->result; }
    LONGLONG SamplesRecorded() const { return state_->samplesRecorded; }

private:
    std::shared_ptr<RECORDSTATE> state_;
    std::thread thread_;
    bool keepEnabled_ = false;
};

// The format dialog's values.
struct RecordFormat {
    std::string target;
    long sampleRate = 44100;
    short bits = 16;
    short channels = 2;
};
// The profile values (section "RecordFormatDlg": "SampleRate", "Resolution", "Channels") and the
// first "RecordingN.wav" in `folder` (the music folder, created, in the program) that does not exist.
RecordFormat DefaultRecordFormat(const std::string& folder);
std::string MusicFolder();
// Empty when usable, else what is wrong (rate 1-512000, 8/16/24/32 bits, 1 or 2 channels).
std::string CheckRecordFormat(const RecordFormat& format);

// Step 2 of the record request: a new engine, and a writer given the format's resolution and target
// and the engine's device; `device` is the writer's device, which the recording thread feeds.
// Fails when either cannot be created.
struct RecordWriting {
    ComPtr<IAudioCoreEngine> engine;
    ComPtr<IAudioRecordWriter> writer;
    ComPtr<IAudioDevice> device;
};
HRESULT CreateRecordWriting(const RecordFormat& format, RecordWriting& out);

// "Conservar": the engine's recording becomes a clip of `track` at `cursor` inside the change
// "Grabar". S_FALSE (nothing inserted) when the engine has no recording.
HRESULT InsertRecording(IAudioCoreEngine* engine, ITimeline* timeline, ITimelineTrack* track, LONGLONG cursor,
                        const RecordFormat& format);

} // namespace fenmarrow
