// What the document does with the project timeline's core notifications, as the view routes
// them: an undoable change takes an undo snapshot, a gain change of a strip page marks the
// document modified.
#pragma once
#include "VideoDoc.h"

namespace fenmarrow {

inline void ApplyCoreNotification(CVideoDoc& doc, long message) {
    if (message == CORENOTIFY_STORE_UNDO)
        doc.PushUndoSnapshot();
    else if (message == CORENOTIFY_GAIN_CHANGED)
        doc.SetModifiedFlag();
}

} // namespace fenmarrow
