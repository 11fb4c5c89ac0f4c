// The file-path drag's delivery to the hosted control under the cursor.
#include "multitrack/SendFileDrag.h"

#include "activex/qt/ControlSite.h"

#include <QApplication>

namespace controls {

long SendFileDrag(const QPoint& globalPos, unsigned wParam, const FileDragBlock& block) {
    for (QWidget* w = QApplication::widgetAt(globalPos); w; w = w->parentWidget()) {
        auto* site = dynamic_cast<ax::ControlSite*>(w);
        if (!site || !site->Control())
            continue;
        ComPtr<IFileDragTarget> target;
        if (FAILED(site->Control()->QueryInterface(uuidof<IFileDragTarget>(), target.GetVoidAddress())))
            return 0;
        const QPoint local = site->mapFromGlobal(globalPos);
        return target->OnFileDrag(wParam, local.x(), local.y(), block);
    }
    return 0;
}

} // namespace controls
