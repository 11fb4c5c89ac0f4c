// Video import and the transcode to Windows Media.
#include "VideoImport.h"

#include "FolderHelpers.h"

#include "devices/ComponentSetup.h"
#include "engine/GraphHelpers.h"
#include "engine/PartialOutput.h"
#include "handlers/WMVTargetHandler.h"

#include "com/Com.h"
#include "core/Automation.h"
#include "core/Text.h"
#include "mediagraph/Uuids.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fenmarrow {
namespace {

bool IsReadableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// Errors that say the folder cannot take a new file, so the copy goes to the cache folder.
bool FolderRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The copy's reserved (empty) file: beside the source, else in the cache folder.
std::string ReserveCopy(const std::string& relative, HRESULT* failure) {
    std::error_code ec;
    const std::string source = std::filesystem::absolute(relative, ec).lexically_normal().string();
    std::string copy = CreateCopyName(FolderOf(source), source, "wmv");
    if (copy.empty() && FolderRefused(errno)) {
        const std::string cache = GetImportCacheFolder();
        if (!cache.empty())
            copy = CreateCopyName(cache, source, "wmv");
    }
    if (copy.empty())
        *failure = HRESULT_FROM_WIN32(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED);
    return copy;
}

// The first output pin offering audio of each filter, tried against the writer's audio input
// until one connects (a file without sound keeps the input unconnected).
void ConnectFirstAudio(IGraphBuilder* graph, IPin* audioInput) {
    if (!audioInput)
        return;
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> list;
    if (FAILED(graph->EnumFilters(&list)))
        return;
    for (;;) {
        ComPtr<IBaseFilter> f;
        ULONG fetched = 0;
        if (list->Next(1, &f, &fetched) != S_OK || fetched == 0)
            break;
        filters.push_back(f);
    }
    for (const ComPtr<IBaseFilter>& f : filters) {
        ComPtr<IPin> pin;
        if (FAILED(FindPin(f, PINDIR_OUTPUT, MEDIATYPE_Audio, 0, &pin)) || IsPinConnected(pin))
            continue;
        if (SUCCEEDED(graph->Connect(pin, audioInput)))
            return;
    }
}

} // namespace

bool IsWindowsMediaPath(const std::string& path) {
    return path.size() >= 3 && core::AsciiLower(path.substr(path.size() - 3)) == "wmv";
}

HRESULT FindPin(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& majorType, int index, IPin** pin) {
    return GetPinByMajorType(filter, direction, majorType, pin, index);
}

HRESULT PinHasMediaType(IPin* pin, const GUID& majorType, const GUID& subType) {
    return ::PinHasMediaType(pin, majorType, subType);
}

HRESULT InsertTimeGrabber(IGraphBuilder* graph, IPin* input, ComPtr<ITimeGrabber>& grabber) {
    return InsertTimeGrabberBefore(graph, input, grabber);
}

HRESULT TranscodeToWMV(const std::string& path, std::string* copy, const ImportServices& services) {
    RegisterTransferComponents(); // the graph manager, stock filters, decoders and the ASF writer
    HRESULT hr = E_FAIL;
    const std::string target = ReserveCopy(path, &hr);
    if (target.empty())
        return hr;
    const std::string partial = PartialOutputName(target);
    auto discard = [&](HRESULT result) {
        std::remove(partial.c_str());
        std::remove(target.c_str());
        return result;
    };
    CWMVTargetHandler handler;
    handler.SelectProfile(0);
    ComPtr<IGraphBuilder> graph;
    if (FAILED(hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     graph.GetVoidAddress())))
        return discard(hr);
    ComPtr<IBaseFilter> source;
    const std::u16string wide = core::Utf8ToUtf16(path);
    if (FAILED(hr = graph->AddSourceFilter(wide.c_str(), nullptr, &source)))
        return discard(hr);
    ComPtr<IPin> sourcePin;
    if (FAILED(hr = FindPin(source, PINDIR_OUTPUT, MEDIATYPE_Video, 0, &sourcePin)) &&
        FAILED(hr = FindPin(source, PINDIR_OUTPUT, MEDIATYPE_Stream, 0, &sourcePin)))
        return discard(hr);
    ComPtr<IPin> videoIn, audioIn;
    handler.Prepare(partial, graph, &videoIn, &audioIn);
    if (!videoIn)
        return discard(E_FAIL);
    if (FAILED(hr = graph->Connect(sourcePin, videoIn)))
        return discard(hr);
    ConnectFirstAudio(graph, audioIn);
    ComPtr<ITimeGrabber> grabber;
    InsertTimeGrabber(graph, videoIn, grabber);
    if (ComPtr<IMediaFilter> clockless = graph.As<IMediaFilter>())
        clockless->SetSyncSource(nullptr);
    ComPtr<IMediaControl> control = graph.As<IMediaControl>();
    if (!control || FAILED(hr = control->Run()))
        return discard(FAILED(hr) ? hr : E_NOINTERFACE);
    CProgressWork work(graph, grabber);
    LONGLONG duration = 0;
    if (SUCCEEDED(UpstreamDuration(videoIn, &duration)))
        work.SetFallbackDuration(duration);
    const int result = services.runProgress(work);
    // Stop returns once the writer has closed its file.
    control->Stop();
    if (result == IDCANCEL)
        return discard(1);
    if (result != IDOK)
        return discard(FAILED(work.Failure()) ? work.Failure() : E_FAIL);
    if (const int err = CommitPartialOutput(partial, target); err != 0)
        return discard(HRESULT_FROM_WIN32(err == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT));
    *copy = target;
    return 0;
}

ComPtr<ITimelineSource> ImportVideo(const std::string& path, const ImportServices& services) {
    const std::string message = VideoFormatMessage(path);
    std::string use = path;
    if (!IsWindowsMediaPath(path)) {
        if (!IsReadableFile(path)) {
            services.report(message);
            return {};
        }
        std::string copy;
        const HRESULT hr = TranscodeToWMV(path, &copy, services);
        if (hr == 1)
            return {};
        if (hr != 0) {
            services.report(message);
            return {};
        }
        use = copy;
    }
    ComPtr<IDESVideoSource> video;
    ULONG streams = 0;
    core::Bstr name = core::Bstr::FromUtf8(use);
    if (!IsReadableFile(use) || FAILED(com::CreateInstance(CLSID_DESVideoSource, video)) ||
        video->OpenFile(name) != S_OK || FAILED(video->GetStreamTypes(&streams)) ||
        !(streams & RAVELIN_STREAM_VIDEO)) {
        services.report(message);
        return {};
    }
    ComPtr<ITimelineSource> source;
    video->QueryInterface(IID_ITimelineSource, source.GetVoidAddress());
    return source;
}

} // namespace fenmarrow
