// CTransitionsDlg ("Explorador de efectos de transiciones", dialog 197): the 100 choices as
// 128 x 128 pictures in a large-icon list ("Seleccionar un efecto de transición:"), the clip's
// current value selected; OK stores the selection as the undoable change "Transición" (nothing
// without a selection), Cancel stores nothing.
#pragma once

#include "TransitionChooser.h"

#include <QDialog>

class QListWidget;

namespace fenmarrow {

class CTransitionsDlg : public QDialog {
public:
    CTransitionsDlg(ITimelineSource* source, ITimeline* timeline, QWidget* parent);
    QListWidget* List() const { return list_; }
    void accept() override;

private:
    CTransitionChooser chooser_;
    ComPtr<ITimeline> timeline_;
    QListWidget* list_ = nullptr;
};

} // namespace fenmarrow
