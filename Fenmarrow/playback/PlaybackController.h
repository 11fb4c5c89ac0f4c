// CPlaybackController: the view's preview playback without its window. Play, play all, stop,
// pause and the Space key drive the mapper; a 20 ms timer sends CORENOTIFY_PLAY_TICK and moves the
// multitrack cursor to the playing position. The mapper counts paused and ended playback as
// playing, so play stops it first (301 before the new 300) and Space then only stops.
//
// A chain that cannot be read whole is played without its unreadable entries (the mapper keeps
// those before) and said once per message.
#pragma once

#include "ravelin/Ravelin.h"

#include "core/ComPtr.h"

#include <set>
#include <string>

namespace fenmarrow {

// What the controller needs of its view.
class IPlaybackHost {
public:
    virtual ~IPlaybackHost() = default;
    virtual LONGLONG CursorPos() = 0;
    virtual void SetCursorPos(LONGLONG position) = 0;
    virtual void StartPlayTimer(int milliseconds) = 0;
    virtual void StopPlayTimer() = 0;
    // The owner of the preview picture (the mapper's video sink) and where it goes.
    virtual LONG_PTR PreviewOwner() = 0;
    virtual RECT PreviewRect() = 0;
    virtual void Report(const std::string& message) = 0;
};

inline constexpr int kPlayTimerMs = 20;
// The preview's format (the export's comes from its dialog).
inline constexpr short kPreviewWidth = 320, kPreviewHeight = 240, kPreviewFps = 25;
inline constexpr long kPreviewRate = 32000;

class CPlaybackController {
public:
    CPlaybackController(IDESMapper* mapper, ITimeline* timeline, IPlaybackHost& host);

    void PlayFrom(LONGLONG position);
    void OnPlay() { PlayFrom(host_.CursorPos()); }
    void OnPlayAll() { PlayFrom(0); }
    void OnStop();
    void OnPause();
    // Space: stop while the mapper counts as playing, else play.
    void OnSpace();
    // One tick of the 20 ms timer.
    void OnTimer();

    bool IsPlaying() const;
    // The export command: only while nothing plays and the project is not empty.
    bool CanExport(LONGLONG projectEnd) const { return !IsPlaying() && projectEnd > 0; }

private:
    ComPtr<IDESMapper> mapper_;
    ComPtr<ITimeline> timeline_;
    IPlaybackHost& host_;
    bool timer_ = false;
    std::set<std::string> reported_;
};

} // namespace fenmarrow
