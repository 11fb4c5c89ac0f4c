// The audio import sequence: filter, open, format, decode in the dialog, clip object, source.
#include "AudioImport.h"

#include "CoreTaskWrapper.h"
#include "ImportFilterList.h"

#include "com/Com.h"
#include "core/Automation.h"

#include <filesystem>

namespace fenmarrow {

std::string AudioFormatMessage(const std::string& path) {
    return "El formato de audio del archivo " + path + " no es compatible.";
}

std::string VideoFormatMessage(const std::string& path) {
    return "El formato de vídeo del archivo " + path + " no es compatible.";
}

namespace {

// The decoded audio of an opened filter, or null (after a cancel: *cancelled).
ComPtr<IUnknown> Decode(IAudioImportFilter* filter, short sampleType, const ImportServices& services,
                        bool* cancelled) {
    ComPtr<IAudioImportTask> task;
    if (FAILED(filter->QueryInterface(IID_IAudioImportTask, task.GetVoidAddress())) || !task)
        return {};
    services.engine->PrepareImport(sampleType, 0);
    CCoreTaskWrapper wrapper(task.Get());
    CProgressWork work(&wrapper);
    const int result = services.runProgress(work);
    if (result == IDCANCEL) {
        // The dialog only asked the worker to stop: wait for it before the filter goes.
        filter->Close();
        *cancelled = true;
        return {};
    }
    ComPtr<IUnknown> audio;
    if (result != IDOK || services.engine->GetDecodedAudio(audio.GetAddressOf()) != S_OK)
        return {};
    return audio;
}

} // namespace

ComPtr<ITimelineSource> ImportAudio(const std::string& path, const ImportServices& services,
                                    ComPtr<IAudioClip>* clipOut) {
    if (path.empty())
        return {};
    const std::string message = AudioFormatMessage(path);
    auto refuse = [&]() -> ComPtr<ITimelineSource> {
        services.report(message);
        return {};
    };
    ComPtr<IAudioImportFilter> filter = FindImportFilter(path);
    if (!filter || !services.engine)
        return refuse();
    ComPtr<IAudioDevice> device;
    if (FAILED(services.engine->QueryInterface(IID_IAudioDevice, device.GetVoidAddress())) || !device)
        return refuse();
    core::Bstr bstr = core::Bstr::FromUtf8(path);
    if (FAILED(filter->Open(bstr, device.Get())))
        return refuse();
    ComPtr<IAudioImportFormat> format;
    long rate = 0;
    short channels = 0, sampleType = 0;
    if (FAILED(filter->QueryInterface(IID_IAudioImportFormat, format.GetVoidAddress())) || !format ||
        FAILED(format->GetFormat(&rate, &channels)) || FAILED(format->GetSampleType(&sampleType)) || rate <= 0 ||
        channels < 1 || channels > 2) {
        filter->Close();
        return refuse();
    }
    bool cancelled = false;
    ComPtr<IUnknown> decoded = Decode(filter.Get(), sampleType, services, &cancelled);
    filter->Close();
    if (cancelled)
        return {};
    if (!decoded)
        return refuse();
    ComPtr<IAudioClip> clip;
    if (FAILED(com::CreateInstance(CLSID_AudioClipObject, clip)))
        return refuse();
    clip->SetFormat(rate, channels, sampleType);
    clip->SetInfo(nullptr, core::Bstr::FromUtf8("").Get());
    clip->BeginUpdate();
    LONGLONG length = 0;
    if (ComPtr<IAudioBuffer> buffer = decoded.As<IAudioBuffer>())
        buffer->GetLength(&length);
    clip->CopyFrom(decoded.Get(), 0, length);
    clip->EndUpdate();
    // The clip holds the samples now; the engine keeps nothing of this import.
    decoded = nullptr;
    services.engine->ReleaseDecodedAudio();
    ComPtr<IAudioSource> audio;
    if (FAILED(com::CreateInstance(CLSID_AudioSource, audio)) || FAILED(audio->Create(clip.Get())))
        return refuse();
    // The project refers to the file wherever the program is started from.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
    audio->SetSourceFilename(core::Bstr::FromUtf8(ec ? path : absolute.string()).Get());
    ComPtr<ITimelineSource> source;
    audio->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
    if (clipOut && source)
        *clipOut = clip;
    return source;
}

} // namespace fenmarrow
