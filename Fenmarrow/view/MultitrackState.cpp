// The multitrack control's state through its dispatch identifiers, and the local stand-in.
#include "MultitrackState.h"

#include "SelectionTarget.h"

#include <algorithm>

namespace fenmarrow {

VARIANT DispatchInvoke(IDispatch* d, DISPID id, WORD kind, std::vector<VARIANT> args) {
    std::reverse(args.begin(), args.end());
    DISPPARAMS params;
    DISPID named = DISPID_PROPERTYPUT;
    params.rgvarg = args.empty() ? nullptr : args.data();
    params.cArgs = UINT(args.size());
    if (kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    if (d)
        d->Invoke(id, IID_NULL, 0, kind, &params, kind == DISPATCH_PROPERTYPUT ? nullptr : &result, nullptr,
                  nullptr);
    return result;
}

namespace {

VARIANT I8(LONGLONG v) {
    VARIANT a;
    a.vt = VT_I8;
    a.llVal = v;
    return a;
}

LONGLONG AsI8(VARIANT v) {
    VARIANT out;
    VariantInit(&out);
    LONGLONG r = 0;
    if (SUCCEEDED(VariantChangeType(&out, &v, 0, VT_I8)))
        r = out.llVal;
    VariantClear(&v);
    return r;
}

} // namespace

long DispatchMultitrack::SelectedTrack() {
    return long(AsI8(DispatchInvoke(control_.Get(), MT_SELECTEDTRACK, DISPATCH_PROPERTYGET)));
}
void DispatchMultitrack::SetSelectedTrack(long track) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = track;
    DispatchInvoke(control_.Get(), MT_SELECTEDTRACK, DISPATCH_PROPERTYPUT, {v});
}
void DispatchMultitrack::SetSelected(std::vector<ULONGLONG> handles) {
    ComPtr<IMultitrackSelection> selection;
    if (control_ && SUCCEEDED(control_->QueryInterface(uuidof<IMultitrackSelection>(), selection.GetVoidAddress())))
        selection->SetSelection(handles.data(), long(handles.size()));
}
LONGLONG DispatchMultitrack::CursorPos() {
    return AsI8(DispatchInvoke(control_.Get(), MT_CURSORPOS, DISPATCH_PROPERTYGET));
}
void DispatchMultitrack::SetCursorPos(LONGLONG t) {
    DispatchInvoke(control_.Get(), MT_CURSORPOS, DISPATCH_PROPERTYPUT, {I8(t)});
}
std::vector<ULONGLONG> DispatchMultitrack::Selected() {
    const long n = long(AsI8(DispatchInvoke(control_.Get(), MT_GETSELECTIONCOUNT, DISPATCH_METHOD)));
    std::vector<ULONGLONG> handles;
    for (long i = 0; i < n; ++i) {
        VARIANT index;
        index.vt = VT_I4;
        index.lVal = i;
        handles.push_back(ULONGLONG(AsI8(DispatchInvoke(control_.Get(), MT_GETSELECTED, DISPATCH_METHOD, {index}))));
    }
    return handles;
}
LONGLONG DispatchMultitrack::ProjectEnd() {
    return AsI8(DispatchInvoke(control_.Get(), MT_GETPROJECTEND, DISPATCH_METHOD));
}
void DispatchMultitrack::ZoomIn() {
    DispatchInvoke(control_.Get(), MT_ZOOMIN, DISPATCH_METHOD);
}
void DispatchMultitrack::ZoomOut() {
    DispatchInvoke(control_.Get(), MT_ZOOMOUT, DISPATCH_METHOD);
}
void DispatchMultitrack::SetViewBegin(LONGLONG t) {
    DispatchInvoke(control_.Get(), MT_VIEWBEGIN, DISPATCH_PROPERTYPUT, {I8(t)});
}
void DispatchMultitrack::SetViewEnd(LONGLONG t) {
    DispatchInvoke(control_.Get(), MT_VIEWEND, DISPATCH_PROPERTYPUT, {I8(t)});
}

LONGLONG TimelineEnd(ITimeline* timeline) {
    LONGLONG end = 0;
    long count = 0;
    timeline->GetTrackCount(&count);
    for (long i = 0; i < count; ++i) {
        ComPtr<ITimelineTrack> track;
        timeline->GetTrack(i, track.GetAddressOf());
        if (!track)
            continue;
        ULONGLONG h = 0;
        track->GetFirstHandle(&h);
        while (h) {
            LONGLONG b = 0, e = 0;
            track->GetClipBounds(h, &b, &e);
            end = std::max(end, e);
            if (FAILED(track->GetNextHandle(&h)))
                break;
        }
    }
    return end;
}

std::vector<ULONGLONG> LocalMultitrack::Selected() {
    // Clips removed since they were selected drop out, as they do in the control.
    std::vector<ULONGLONG> live;
    for (ULONGLONG h : selected_) {
        long track = -1;
        if (SUCCEEDED(timeline_->FindClip(h, &track)) && track >= 0)
            live.push_back(h);
    }
    selected_ = live;
    return live;
}

} // namespace fenmarrow
