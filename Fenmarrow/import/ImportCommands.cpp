// Importing a clip into the project at a place, as one undoable change.
#include "ImportCommands.h"

#include "core/Automation.h"

namespace fenmarrow {

bool ImportClip(CVideoDoc& doc, long track, LONGLONG position, const std::string& path, bool audio) {
    ITimeline* timeline = doc.GetTimeline();
    if (!timeline)
        return false;
    long count = 0;
    timeline->GetTrackCount(&count);
    if (track < 0 || track >= count)
        return false;
    ComPtr<ITimelineSource> source = audio ? doc.ImportAudio(path) : doc.ImportVideo(path);
    if (!source)
        return false;
    core::Bstr operation = core::Bstr::FromUtf8("Importar archivo");
    timeline->InitChange(VARIANT_TRUE, operation);
    ComPtr<ITimelineTrack> target;
    timeline->GetTrack(track, target.GetAddressOf());
    if (target)
        target->AddClip(position, source.Get(), nullptr);
    timeline->CommitChange();
    return bool(target);
}

bool ImportFileAtCursor(CVideoDoc& doc, MultitrackState& state, const std::string& path) {
    const long track = state.SelectedTrack();
    return ImportClip(doc, track, state.CursorPos(), path, track != 0);
}

} // namespace fenmarrow
