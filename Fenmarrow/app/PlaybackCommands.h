// CPlaybackCommands: the frame's play (32847), play all (32861), stop (32848), pause (32846) and
// export (32849) commands and the Space key, over the view's mapper and preview player.
#pragma once
#include "PreviewPlayer.h"

#include <memory>

namespace fenmarrow {

class CMainFrame;

class CPlaybackCommands {
public:
    explicit CPlaybackCommands(CMainFrame& frame);
    ~CPlaybackCommands();
    // The enabled state of the five commands.
    void UpdateCommands();
    CPreviewPlayer* Player() const { return player_.get(); }

private:
    CMainFrame& frame_;
    ComPtr<IDESMapper> mapper_;
    std::unique_ptr<CPreviewPlayer> player_;
};

} // namespace fenmarrow
