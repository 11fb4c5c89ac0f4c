// Clipboard, split and removal of clips on the project timeline.
#include "ClipEditor.h"

#include "core/Automation.h"

#include <algorithm>
#include <optional>

namespace fenmarrow {
namespace {

// Opens a change with store-undo for the life of the object.
class UndoableChange {
public:
    UndoableChange(ITimeline* timeline, const char* operation) : timeline_(timeline) {
        core::Bstr name = core::Bstr::FromUtf8(operation);
        open_ = SUCCEEDED(timeline_->InitChange(VARIANT_TRUE, name));
    }
    ~UndoableChange() {
        if (open_)
            timeline_->CommitChange();
    }
    UndoableChange(const UndoableChange&) = delete;
    UndoableChange& operator=(const UndoableChange&) = delete;

private:
    ITimeline* timeline_;
    bool open_ = false;
};

} // namespace

ComPtr<ITimelineTrack> CClipEditor::Track(long index) const {
    ComPtr<ITimelineTrack> track;
    long count = 0;
    timeline_->GetTrackCount(&count);
    if (index >= 0 && index < count)
        timeline_->GetTrack(index, track.GetAddressOf());
    return track;
}

void CClipEditor::Collect(bool remove) {
    clipboard_.clear();
    earliest_ = std::numeric_limits<LONGLONG>::max();
    lowestTrack_ = std::numeric_limits<long>::max();
    const std::vector<ULONGLONG> handles = state_->Selected();
    if (remove && handles.empty())
        return;
    std::optional<UndoableChange> change;
    if (remove)
        change.emplace(timeline_, "Cortar");
    for (ULONGLONG h : handles) {
        long index = -1;
        if (FAILED(timeline_->FindClip(h, &index)) || index < 0)
            continue;
        ComPtr<ITimelineTrack> track = Track(index);
        ComPtr<ITimelineSource> source, copy;
        if (!track || FAILED(track->GetClipSource(h, source.GetAddressOf())) || !source ||
            FAILED(source->Duplicate(copy.GetAddressOf())) || !copy)
            continue;
        CLIPINFO info;
        info.source = copy;
        track->GetClipCrop(h, &info.cropBegin, &info.cropEnd);
        track->GetClipBounds(h, &info.begin, &info.end);
        info.track = index;
        earliest_ = std::min(earliest_, info.begin);
        lowestTrack_ = std::min(lowestTrack_, index);
        clipboard_.push_back(std::move(info));
        if (remove)
            track->RemoveClip(h);
    }
}

void CClipEditor::Cut() {
    Collect(true);
}

bool CClipEditor::CanPaste() {
    return !clipboard_.empty() && Track(state_->SelectedTrack());
}

void CClipEditor::Paste() {
    if (!CanPaste())
        return;
    long count = 0;
    timeline_->GetTrackCount(&count);
    const long selected = state_->SelectedTrack();
    if (selected < 0 || selected >= count)
        return;
    const long trackShift = selected - lowestTrack_;
    const LONGLONG timeShift = state_->CursorPos() - earliest_;
    UndoableChange change(timeline_, "Pegar");
    for (const CLIPINFO& c : clipboard_) {
        const long target = c.track + trackShift;
        const LONGLONG begin = c.begin + timeShift;
        if (target < 0 || target >= count || begin < 0)
            continue;
        ComPtr<ITimelineTrack> from = Track(c.track), to = Track(target);
        if (!from || !to)
            continue;
        GUID a{}, b{};
        from->GetTrackType(&a);
        to->GetTrackType(&b);
        if (a != b)
            continue;
        ULONGLONG h = 0;
        if (FAILED(to->AddClip(0, c.source.Get(), &h)))
            continue;
        to->SetClipBounds(h, begin, c.end + timeShift);
        to->SetClipCrop(h, c.cropBegin, c.cropEnd);
    }
}

ULONGLONG CClipEditor::SplitTarget() {
    ComPtr<ITimelineTrack> track = Track(state_->SelectedTrack());
    if (!track)
        return 0;
    const LONGLONG cursor = state_->CursorPos();
    ULONGLONG h = 0;
    track->GetFirstHandle(&h);
    while (h) {
        LONGLONG b = 0, e = 0;
        track->GetClipBounds(h, &b, &e);
        if (b < cursor && cursor < e)
            return h;
        if (FAILED(track->GetNextHandle(&h)))
            break;
    }
    return 0;
}

void CClipEditor::Split() {
    const ULONGLONG h = SplitTarget();
    if (!h)
        return;
    ComPtr<ITimelineTrack> track = Track(state_->SelectedTrack());
    const LONGLONG cursor = state_->CursorPos();
    UndoableChange change(timeline_, "Dividir");
    ComPtr<ITimelineSource> source, copy;
    track->GetClipSource(h, source.GetAddressOf());
    if (!source || FAILED(source->Duplicate(copy.GetAddressOf())) || !copy)
        return;
    ULONGLONG added = 0;
    if (FAILED(track->AddClip(cursor, copy.Get(), &added)))
        return;
    LONGLONG c0 = 0, c1 = 0, b0 = 0, b1 = 0;
    track->GetClipCrop(h, &c0, &c1);
    track->GetClipBounds(h, &b0, &b1);
    const LONGLONG d = cursor - b0;
    track->SetClipCrop(h, c0, c0 + d);
    track->SetClipBounds(h, b0, cursor);
    track->SetClipCrop(added, c0 + d, c1);
    track->SetClipBounds(added, cursor, b1);
}

void CClipEditor::Delete() {
    const std::vector<ULONGLONG> handles = state_->Selected();
    if (handles.empty())
        return;
    UndoableChange change(timeline_, "Eliminar");
    for (ULONGLONG h : handles) {
        long index = -1;
        if (SUCCEEDED(timeline_->FindClip(h, &index)))
            if (ComPtr<ITimelineTrack> track = Track(index))
                track->RemoveClip(h);
    }
}

} // namespace fenmarrow
