// Preview playback: the mapper's calls in the view's order and the cursor following the timer.
#include "PlaybackController.h"

#include "MovieExport.h"

namespace fenmarrow {

CPlaybackController::CPlaybackController(IDESMapper* mapper, ITimeline* timeline, IPlaybackHost& host)
    : mapper_(mapper), timeline_(timeline), host_(host) {}

bool CPlaybackController::IsPlaying() const {
    VARIANT_BOOL playing = VARIANT_FALSE;
    return mapper_ && SUCCEEDED(mapper_->IsPlaying(&playing)) && playing == VARIANT_TRUE;
}

void CPlaybackController::PlayFrom(LONGLONG position) {
    if (!mapper_ || !timeline_)
        return;
    if (IsPlaying())
        OnStop();
    if (std::string bad = CheckEffectChains(timeline_.Get()); !bad.empty() && reported_.insert(bad).second)
        host_.Report("Se reproduce sin los efectos que no se pueden leer: " + bad);
    mapper_->BuildTimeline(timeline_.Get(), kPreviewWidth, kPreviewHeight, kPreviewFps, kPreviewRate, 2, 16,
                           VARIANT_TRUE);
    timeline_->SendCoreNotification(CORENOTIFY_PLAY_STARTED, mapper_.Get());
    mapper_->Play(host_.PreviewOwner(), position, 0x7FFFFFFFFFFFFFFF, host_.PreviewRect());
    host_.StartPlayTimer(kPlayTimerMs);
    timer_ = true;
}

void CPlaybackController::OnStop() {
    if (timer_)
        host_.StopPlayTimer();
    timer_ = false;
    if (mapper_)
        mapper_->Stop();
    if (timeline_)
        timeline_->SendCoreNotification(CORENOTIFY_PLAY_STOPPED, mapper_.Get());
}

void CPlaybackController::OnPause() {
    if (mapper_)
        mapper_->Pause(); // the timer keeps running
}

void CPlaybackController::OnSpace() {
    if (IsPlaying())
        OnStop();
    else
        OnPlay();
}

void CPlaybackController::OnTimer() {
    if (!mapper_ || !timeline_)
        return;
    timeline_->SendCoreNotification(CORENOTIFY_PLAY_TICK, mapper_.Get());
    LONGLONG position = 0;
    if (SUCCEEDED(mapper_->GetPlayPosition(VARIANT_FALSE, &position)))
        host_.SetCursorPos(position);
}

} // namespace fenmarrow
