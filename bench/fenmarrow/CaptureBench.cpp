// Capture benchmark driver: records SECONDS of wall time from INPUT ("FORMAT:URL") the way the
// recording dialog does (its worker CRecordSession, the recorder, the record writer feeding the
// audio engine) into TARGET.wav, and prints the timed section and the counts on one line:
//   seconds=S captured=C frames=N engine_frames=E lost=L
// seconds runs from the record button to "Conservar". captured is the wall time the recorded
// blocks cover: from the arrival of the first block (less that block's own length) to the arrival
// of the last, each stamped as the worker hands it to the writer; a capture that keeps real time
// has C x rate = N within one block. frames is the worker's count of frames handed to the writer,
// engine_frames the length of the recording the engine hands out, lost the recorder's count of
// blocks the input lost. The capture runs one second before the record button (the dialog's
// meters), as a user's does. SIGINT or SIGTERM ends it early without keeping it.
//   bench_capture INPUT SECONDS TARGET.wav [RATE BITS CHANNELS]
#include "RecordObjects.h"
#include "RecordSession.h"

#include "NoDispatch.h"

#include "com/Com.h"
#include "core/ComObject.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using Clock = std::chrono::steady_clock;
using namespace fenmarrow;

namespace {

volatile std::sig_atomic_t g_cancelled = 0;

void OnSignal(int) {
    g_cancelled = 1;
}

// Stamps each block on its way from the worker to the writer.
class StampingDevice final : public core::ComObject<IAudioDevice> {
public:
    AUDIOENGINE_NO_DISPATCH
    explicit StampingDevice(ComPtr<IAudioDevice> next) : next_(std::move(next)) {}
    STDMETHODIMP TakeBlock(SAFEARRAY* block) override {
        const Clock::time_point now = Clock::now();
        if (blocks_++ == 0) {
            first_ = now;
            firstFloats_ = block ? LONGLONG(block->rgsabound[0].cElements) : 0;
        }
        last_ = now;
        return next_->TakeBlock(block);
    }
    STDMETHODIMP Start() override { return next_->Start(); }
    STDMETHODIMP Stop() override { return next_->Stop(); }
    STDMETHODIMP SetFormat(long rate, short channels) override { return next_->SetFormat(rate, channels); }
    // Seconds from the start of the first block's audio to the arrival of the last block.
    double Covered(long rate, short channels) const {
        if (blocks_ == 0)
            return 0;
        return std::chrono::duration<double>(last_ - first_).count() + double(firstFloats_ / channels) / rate;
    }

private:
    ComPtr<IAudioDevice> next_;
    long blocks_ = 0; // the worker's thread only, read once it has finished
    LONGLONG firstFloats_ = 0;
    Clock::time_point first_{}, last_{};
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "capture bench: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 7)
        return Fail("uso: bench_capture ENTRADA SEGUNDOS DESTINO.wav [FRECUENCIA BITS CANALES]");
    const std::string input = argv[1];
    const double seconds = std::atof(argv[2]);
    RecordFormat format{argv[3], 48000, 16, 1};
    if (argc == 7) {
        format.sampleRate = std::atol(argv[4]);
        format.bits = short(std::atoi(argv[5]));
        format.channels = short(std::atoi(argv[6]));
    }
    if (!(seconds > 0))
        return Fail("los segundos deben ser mayores que 0");
    if (std::string bad = CheckRecordFormat(format); !bad.empty())
        return Fail(bad);
    struct sigaction sa{};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    CoInitialize(nullptr);

    RecordWriting writing;
    if (FAILED(CreateRecordWriting(format, writing)))
        return Fail("falta el motor de audio o el grabador (regsvr)");
    auto stamps = core::MakeCom<StampingDevice>(writing.device);

    // The recorder is made here rather than by class so that its count of lost blocks can be read.
    auto recorder = core::MakeCom<audioengine::CAudioRecorder>();
    recorder->SetInput(input);
    CRecordSession session(stamps.Get(), format.sampleRate, format.channels, format.bits,
                           [recorder](IAudioRecorder** out) {
                               *out = recorder.Get();
                               (*out)->AddRef();
                               return S_OK;
                           });
    session.Start();
    const auto failed = [&] { return session.OnTimer().failed; };
    const auto tick = std::chrono::milliseconds(CRecordSession::kTimerMs);
    LONGLONG read = 0;
    while (!g_cancelled && !failed() && (recorder->GetLength(&read), read < format.sampleRate))
        std::this_thread::sleep_for(tick);
    session.OnRecord();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!g_cancelled && !failed() && Clock::now() < end)
        std::this_thread::sleep_until(std::min(end, Clock::now() + tick));
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (g_cancelled) {
        session.Finish(false);
        writing.writer->Discard();
        return Fail("cancelado");
    }
    if (failed()) {
        session.Finish(false);
        return Fail("Se produjo un error al abrir el dispositivo de grabación: " + recorder->LastError());
    }
    if (!session.Finish())
        return Fail("la grabación no ha terminado en 2 s");
    if (FAILED(session.Result()))
        return Fail("la grabación ha fallado: " + recorder->LastError());
    LONGLONG engineFrames = -1;
    ComPtr<IUnknown> recorded;
    if (writing.engine->GetDecodedAudio(recorded.GetAddressOf()) == 0 && recorded)
        if (auto buffer = recorded.As<IAudioBuffer>())
            buffer->GetLength(&engineFrames);
    std::printf("seconds=%.3f captured=%.4f frames=%lld engine_frames=%lld lost=%lld\n", elapsed,
                stamps->Covered(format.sampleRate, format.channels),
                static_cast<long long>(session.SamplesRecorded()), static_cast<long long>(engineFrames),
                static_cast<long long>(recorder->LostBlocks()));
    return 0;
}
