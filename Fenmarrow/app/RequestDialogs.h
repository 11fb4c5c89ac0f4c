// CRequestDialogs: the dialogs the project timeline's requests open, once the notification has
// been delivered: CORENOTIFY_EFFECTS_REQUEST (a strip page's effects button, object the track) the
// effect chain dialog, CORENOTIFY_RECORD_REQUEST (its record button) the recording, and
// CORENOTIFY_TRANSITION_REQUEST (the multitrack control, object the clip's source) the transition
// chooser. Each edit is one undoable change of the project.
#pragma once
#include "NotifySink.h"

#include <QWidget>

namespace fenmarrow {

class CVideoDoc;
class CVideoView;

class CRequestDialogs {
public:
    CRequestDialogs(CVideoDoc& doc, CVideoView& view, QWidget* owner);
    ~CRequestDialogs();

private:
    void OnNotification(long message, IUnknown* object);

    CVideoDoc& doc_;
    CVideoView& view_;
    QWidget* owner_;
    ComPtr<CNotifySink> sink_;
};

} // namespace fenmarrow
