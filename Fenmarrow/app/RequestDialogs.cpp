// Opening the effect chain dialog, the recording and the transition chooser on their requests.
#include "RequestDialogs.h"

#include "EffectsDlg.h"
#include "RecordDlg.h"
#include "TransitionsDlg.h"
#include "VideoDoc.h"
#include "VideoView.h"

#include <QMetaObject>

namespace fenmarrow {

CRequestDialogs::CRequestDialogs(CVideoDoc& doc, CVideoView& view, QWidget* owner)
    : doc_(doc), view_(view), owner_(owner), sink_(core::MakeCom<CNotifySink>()) {
    sink_->SetHandler([this](long m, IUnknown* object) { OnNotification(m, object); });
    if (doc_.GetTimeline())
        doc_.GetTimeline()->AddNotifySink(sink_.Get());
}

CRequestDialogs::~CRequestDialogs() {
    if (doc_.GetTimeline())
        doc_.GetTimeline()->RemoveNotifySink(sink_.Get());
}

void CRequestDialogs::OnNotification(long message, IUnknown* object) {
    if (message != CORENOTIFY_EFFECTS_REQUEST && message != CORENOTIFY_RECORD_REQUEST &&
        message != CORENOTIFY_TRANSITION_REQUEST)
        return;
    ComPtr<IUnknown> held(object);
    ComPtr<ITimeline> timeline(doc_.GetTimeline());
    // After the notification has reached every sink: the dialogs are modal.
    QMetaObject::invokeMethod(
        owner_,
        [this, message, held, timeline] {
            if (message == CORENOTIFY_TRANSITION_REQUEST) {
                if (auto source = held.As<ITimelineSource>()) {
                    CTransitionsDlg dlg(source.Get(), timeline.Get(), owner_);
                    dlg.exec();
                }
            } else if (auto track = held.As<ITimelineTrack>()) {
                if (message == CORENOTIFY_EFFECTS_REQUEST) {
                    CEffectsDlg dlg(track.Get(), timeline.Get(), owner_);
                    dlg.exec();
                } else {
                    RunRecordRequest(timeline.Get(), track.Get(), view_.State().CursorPos(), owner_);
                }
            }
        },
        Qt::QueuedConnection);
}

} // namespace fenmarrow
