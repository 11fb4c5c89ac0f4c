// CVideoView: the editing program's view. It hosts the multitrack view, the mixer rack and the
// time ruler by class identifier (an empty pane stands in for a control whose class is not
// available), routes the multitrack control's events to the document, lays the panes out over
// the background pictures and runs the editing commands.
#pragma once
#include "BrowserWnd.h"
#include "ClipEditor.h"
#include "MultitrackState.h"
#include "NotifySink.h"
#include "VideoDoc.h"

#include "activex/qt/ControlSite.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

namespace fenmarrow {

inline constexpr CLSID CLSID_MultitrackCtrl = MakeGuid("124C6523-1D39-428F-BF84-11C67DC72226");
inline constexpr CLSID CLSID_RackCtrl = MakeGuid("5A072368-F991-4CDA-B6F3-B9399CE71D24");
inline constexpr CLSID CLSID_TimelineCtrl = MakeGuid("B2E69094-CDA1-455A-9F0F-F50A22357D4E");

// The view's pictures: main texture, band right end, band, band left end (bitmaps 226-229).
struct ViewPictures {
    QPixmap texture, bandRight, band, bandLeft;
};

// Where each pane goes in a client area of cx x cy with a bottom band of height b.
struct ViewLayout {
    QRect multitrack, rack, ruler, browser, preview;
};
ViewLayout LayOutView(int cx, int cy, int bandHeight, int scrollBarWidth);

class CVideoView : public QWidget {
public:
    CVideoView(CVideoDoc& doc, ViewPictures pictures, QWidget* parent = nullptr);
    ~CVideoView() override;

    CClipEditor& Editor() { return editor_; }
    MultitrackState& State() { return *state_; }
    // The placeholder's own state when the multitrack control is not available, else null.
    LocalMultitrack* LocalState() { return local_.get(); }
    bool HasMultitrackControl() const { return multitrack_ != nullptr; }
    QWidget* MultitrackPane() const { return multitrackPane_; }
    // Where the preview picture goes (set by the layout).
    QRect PreviewRect() const { return preview_; }

    QWidget* RackPane() const { return rackPane_; }

    // Files the user dropped on the multitrack view.
    std::function<void(const std::string& path)> onAddFileRequest;
    // A strip page's record and effects buttons (CORENOTIFY_RECORD_REQUEST and
    // CORENOTIFY_EFFECTS_REQUEST, passed on by the multitrack control): the track they ask for.
    std::function<void(ITimelineTrack* track)> onRecordRequest, onEffectsRequest;

    // The import command (32843): a file dialog for the selected track's kind, then the import at
    // the cursor. ImportFileAtCursor is the same without the dialog (dropped and browsed files).
    void OnImportClip();
    bool ImportFileAtCursor(const std::string& path);
    CBrowserWnd* Browser() const { return browser_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void focusInEvent(QFocusEvent*) override;

private:
    QWidget* Host(REFCLSID clsid, int id, ax::ControlSite** site);
    void OnControlEvent(int controlId, DISPID id, const DISPPARAMS& args);
    void OnCoreNotification(long message, IUnknown* object);
    void CallRack(DISPID id, IUnknown* arg = nullptr);

    CVideoDoc& doc_;
    ViewPictures pictures_;
    ax::ControlSite* multitrack_ = nullptr;
    ax::ControlSite* rack_ = nullptr;
    ax::ControlSite* ruler_ = nullptr;
    QWidget* multitrackPane_ = nullptr;
    QWidget* rackPane_ = nullptr;
    QWidget* rulerPane_ = nullptr;
    CBrowserWnd* browser_ = nullptr;
    QRect preview_;
    std::unique_ptr<DispatchMultitrack> dispatch_;
    std::unique_ptr<LocalMultitrack> local_;
    MultitrackState* state_ = nullptr;
    CClipEditor editor_;
    ComPtr<CNotifySink> sink_; // only while no multitrack control forwards the notifications
};

} // namespace fenmarrow
