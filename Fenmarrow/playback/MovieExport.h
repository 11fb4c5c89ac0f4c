// The movie export without its windows: the values the export dialog takes (checked where they
// are typed), the project's effect chains checked before anything is written, the mapper's
// timeline built at the chosen size and rate, the export started and then polled every 100 ms
// by the progress dialog (or a tool) until it finishes, fails or is cancelled.
//
// A failure is reported with string 173 naming the file; the mapper deletes what the format
// handler wrote, so a failed or cancelled export leaves no file.
#pragma once

#include "EffectChainValue.h"

#include "ravelin/Ravelin.h"

#include "core/ComPtr.h"

#include <string>

namespace fenmarrow {

struct ExportRequest {
    std::string path;
    long width = 720, height = 576, fps = 25;
    long format = 0, profile = 0;
};

inline constexpr long kMinExportSize = 64, kMaxExportSize = 2048;
inline constexpr long kMinExportFps = 5, kMaxExportFps = 30;

// A typed width, height or frame rate: true with the value inside lo-hi (and even when asked),
// else false with the range message.
bool ParseExportValue(const std::string& text, long lo, long hi, bool even, long* value, std::string* message);
// The same checks on a whole request (size, frame rate); empty when it is usable.
std::string CheckExportValues(const ExportRequest& request);

// String 173 for `path` (the file name without its folder).
std::string CannotSaveMessage(const std::string& path);

// Empty when every track's chain reads whole, else "pista N, efecto M: ...".
std::string CheckEffectChains(ITimeline* timeline, const EffectCreator& create = CreateEffectByClass);

class CMovieExport {
public:
    enum class State { Running, Finished, Failed, Cancelled };

    CMovieExport(IDESMapper* mapper, ITimeline* timeline, EffectCreator create = CreateEffectByClass);

    // Checks, builds the timeline (44100 Hz, 2 channels, 16 bits) and starts the export; false
    // with Message() when nothing was started.
    bool Start(const ExportRequest& request);
    // One poll; Running until the mapper reports the export finished or failed.
    State Poll(float* progress);
    void Cancel();
    const std::string& Message() const { return message_; }

private:
    ComPtr<IDESMapper> mapper_;
    ComPtr<ITimeline> timeline_;
    EffectCreator create_;
    ExportRequest request_;
    std::string message_;
    bool running_ = false;
    bool cancelled_ = false;
};

} // namespace fenmarrow
