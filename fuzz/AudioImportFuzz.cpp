// Fuzz target of the audio engine's import filters: a file of arbitrary bytes (kept in a memfd,
// never on a disk) tested and opened by both filters, decoded by each task into the engine and the
// decoded audio copied into a clip object and read back, as an import does it.
#include "AudioBufferObjects.h"
#include "AudioCoreEngine.h"
#include "ImportFilter.h"

#include "core/Automation.h"
#include "core/ComObject.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

using namespace audioengine;

namespace {

template <typename Filter> void Import(BSTR path) {
    auto engine = core::MakeCom<CAudioCoreEngine>();
    ComPtr<IAudioImportFilter> filter(core::MakeCom<Filter>().Get());
    filter->TestFile(path);
    if (FAILED(filter->Open(path, static_cast<IAudioDevice*>(engine.Get()))))
        return;
    ComPtr<IAudioImportTask> task = filter.As<IAudioImportTask>();
    engine->PrepareImport(0, 0);
    if (task->Start() != S_OK)
        return;
    VARIANT_BOOL running = VARIANT_TRUE;
    while (SUCCEEDED(task->IsRunning(&running)) && running == VARIANT_TRUE)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ComPtr<IUnknown> audio;
    if (engine->GetDecodedAudio(audio.GetAddressOf()) != S_OK)
        return;
    long rate = 0;
    short channels = 0;
    LONGLONG length = 0;
    ComPtr<IAudioBuffer> buffer = audio.As<IAudioBuffer>();
    buffer->GetFormat(&rate, &channels);
    buffer->GetLength(&length);
    auto clip = core::MakeCom<CAudioClipObject>();
    clip->SetFormat(rate, channels, 0);
    clip->BeginUpdate();
    clip->CopyFrom(audio.Get(), length / 3, length / 3);
    clip->EndUpdate();
    SAFEARRAY* peaks = SafeArrayCreateVector(VT_R4, 0, 16 * 2 * ULONG(channels > 0 ? channels : 1));
    clip->GetPeaks(-5, length + 5, peaks);
    SafeArrayDestroy(peaks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("audio-import-input", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    BSTR path = core::AllocBstrUtf8("/proc/self/fd/" + std::to_string(fd));
    Import<CSndFileImportFilter>(path);
    Import<CFFmpegImportFilter>(path);
    SysFreeString(path);
    return 0;
}
