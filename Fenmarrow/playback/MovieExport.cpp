// Checking, starting and polling a movie export through the mapper.
#include "MovieExport.h"

#include "core/Automation.h"

#include <charconv>

namespace fenmarrow {

bool ParseExportValue(const std::string& text, long lo, long hi, bool even, long* value, std::string* message) {
    long n = 0;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ')
        ++begin;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), n);
    const bool number = ec == std::errc() && end == text.data() + text.size() && end != begin;
    if (!number || n < lo || n > hi || (even && n % 2 != 0)) {
        if (message)
            *message = "Escriba un número entero " + std::string(even ? "par " : "") + "entre " + std::to_string(lo) +
                       " y " + std::to_string(hi) + ".";
        return false;
    }
    *value = n;
    return true;
}

std::string CheckExportValues(const ExportRequest& r) {
    std::string message;
    long v = 0;
    if (!ParseExportValue(std::to_string(r.width), kMinExportSize, kMaxExportSize, true, &v, &message) ||
        !ParseExportValue(std::to_string(r.height), kMinExportSize, kMaxExportSize, true, &v, &message) ||
        !ParseExportValue(std::to_string(r.fps), kMinExportFps, kMaxExportFps, false, &v, &message))
        return message;
    return {};
}

std::string CannotSaveMessage(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return "Fenmarrow no puede guardar el archivo " + name +
           ". Compruebe que el archivo no esté abierto en otra aplicación.";
}

std::string CheckEffectChains(ITimeline* timeline, const EffectCreator& create) {
    long count = 0;
    if (!timeline || FAILED(timeline->GetTrackCount(&count)))
        return {};
    for (long i = 0; i < count; ++i) {
        ComPtr<ITimelineTrack> track;
        if (FAILED(timeline->GetTrack(i, track.GetAddressOf())) || !track)
            continue;
        std::vector<BYTE> value;
        const bool whole = GetEffectChainValue(track.Get(), value);
        if (value.empty())
            continue;
        ChainRead read = ReadEffectChainValue(value.data(), value.size(), create);
        if (!whole && read.complete)
            return "pista " + std::to_string(i) + ": el valor de efectos es más corto que su tamaño";
        if (!read.complete)
            return ChainReadMessage(i, read);
    }
    return {};
}

CMovieExport::CMovieExport(IDESMapper* mapper, ITimeline* timeline, EffectCreator create)
    : mapper_(mapper), timeline_(timeline), create_(std::move(create)) {}

bool CMovieExport::Start(const ExportRequest& request) {
    request_ = request;
    message_.clear();
    cancelled_ = false;
    if (!mapper_ || !timeline_) {
        message_ = CannotSaveMessage(request.path);
        return false;
    }
    if (std::string bad = CheckExportValues(request); !bad.empty()) {
        message_ = bad;
        return false;
    }
    if (std::string bad = CheckEffectChains(timeline_.Get(), create_); !bad.empty()) {
        message_ = CannotSaveMessage(request.path) + " (" + bad + ")";
        return false;
    }
    mapper_->BuildTimeline(timeline_.Get(), short(request.width), short(request.height), short(request.fps), 44100, 2,
                           16, VARIANT_FALSE);
    core::Bstr path = core::Bstr::FromUtf8(request.path);
    if (FAILED(mapper_->StartExport(path, request.format, request.profile))) {
        message_ = CannotSaveMessage(request.path);
        return false;
    }
    running_ = true;
    return true;
}

CMovieExport::State CMovieExport::Poll(float* progress) {
    if (!running_)
        return cancelled_ ? State::Cancelled : message_.empty() ? State::Finished : State::Failed;
    float p = 0;
    VARIANT_BOOL finished = VARIANT_FALSE;
    const HRESULT hr = mapper_->GetExportProgress(&p, &finished);
    if (progress)
        *progress = p;
    if (FAILED(hr)) {
        running_ = false;
        message_ = CannotSaveMessage(request_.path);
        return State::Failed;
    }
    if (finished) {
        running_ = false;
        return State::Finished;
    }
    return State::Running;
}

void CMovieExport::Cancel() {
    if (!running_)
        return;
    mapper_->CancelExport();
    running_ = false;
    cancelled_ = true;
}

} // namespace fenmarrow
