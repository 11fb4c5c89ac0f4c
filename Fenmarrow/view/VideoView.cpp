// The editing view: control hosting, layout, background, input forwarding and core notifications.
#include "VideoView.h"

#include "CoreNotifications.h"
#include "ImportCommands.h"
#include "ImportFilterList.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

namespace fenmarrow {
namespace {

enum : int { kMultitrackId = 2000, kRackId = 2001, kRulerId = 2003 };
enum : DISPID { kRackSetBuddy = 1, kRackUpdate = 2, kRackScrollUpdate = 3 };
enum : DISPID { kRulerBegin = 1, kRulerEnd = 2, kRulerUnitsPerSec = 4 };
enum : DISPID { kEventCoreNotification = 1, kEventViewSecChanged = 2, kEventAddFileRequest = 3 };

VARIANT I8(LONGLONG v) {
    VARIANT a;
    a.vt = VT_I8;
    a.llVal = v;
    return a;
}

VARIANT Unknown(IUnknown* p) {
    VARIANT a;
    a.vt = VT_UNKNOWN;
    a.punkVal = p;
    return a;
}

// Argument i of an event in its natural order (DISPPARAMS holds them last first).
const VARIANT* Arg(const DISPPARAMS& args, UINT i) {
    return i < args.cArgs ? &args.rgvarg[args.cArgs - 1 - i] : nullptr;
}

LONGLONG ArgI8(const DISPPARAMS& args, UINT i) {
    const VARIANT* v = Arg(args, i);
    if (!v)
        return 0;
    VARIANT out;
    VariantInit(&out);
    return SUCCEEDED(VariantChangeType(&out, v, 0, VT_I8)) ? out.llVal : 0;
}

} // namespace

ViewLayout LayOutView(int cx, int cy, int b, int scrollBarWidth) {
    ViewLayout l;
    l.multitrack = QRect(210, 30, cx - 220, cy - b - 280);
    l.rack = QRect(10, 30, 200, cy - b - 280);
    l.ruler = QRect(210, 10, cx - scrollBarWidth - 220, 20);
    l.browser = QRect(10, cy - b - 240, cx - 340, 230);
    l.preview = QRect(QPoint(cx - 320, cy - b - 240), QPoint(cx - 10 - 1, cy - b - 10 - 1));
    return l;
}

CVideoView::CVideoView(CVideoDoc& doc, ViewPictures pictures, QWidget* parent)
    : QWidget(parent), doc_(doc), pictures_(std::move(pictures)),
      local_(std::make_unique<LocalMultitrack>(doc.GetTimeline())), state_(local_.get()),
      editor_(doc.GetTimeline(), *local_) {
    setFocusPolicy(Qt::StrongFocus);
    multitrackPane_ = Host(CLSID_MultitrackCtrl, kMultitrackId, &multitrack_);
    if (multitrack_) {
        DispatchInvoke(multitrack_->Dispatch(), MT_ATTACH, DISPATCH_METHOD, {Unknown(doc_.GetTimeline())});
        dispatch_ = std::make_unique<DispatchMultitrack>(multitrack_->Dispatch());
        state_ = dispatch_.get();
        editor_.SetState(*state_);
        local_.reset();
    } else {
        // Without the control nothing forwards the timeline's notifications: listen directly.
        sink_ = core::MakeCom<CNotifySink>();
        sink_->SetHandler([this](long m, IUnknown* object) { OnCoreNotification(m, object); });
        doc_.GetTimeline()->AddNotifySink(sink_.Get());
    }
    rackPane_ = Host(CLSID_RackCtrl, kRackId, &rack_);
    if (rack_ && multitrack_)
        DispatchInvoke(rack_->Dispatch(), kRackSetBuddy, DISPATCH_METHOD, {Unknown(multitrack_->Control())});
    browser_ = new CBrowserWnd(this);
    browser_->onFileOpen = [this](const std::string& path) { ImportFileAtCursor(path); };
    browser_->show();
    rulerPane_ = Host(CLSID_TimelineCtrl, kRulerId, &ruler_);
    if (ruler_)
        DispatchInvoke(ruler_->Dispatch(), kRulerUnitsPerSec, DISPATCH_PROPERTYPUT, {I8(10'000'000)});
}

CVideoView::~CVideoView() {
    if (sink_)
        doc_.GetTimeline()->RemoveNotifySink(sink_.Get());
    editor_.ClearClipboard();
}

QWidget* CVideoView::Host(REFCLSID clsid, int id, ax::ControlSite** site) {
    HRESULT hr = S_OK;
    *site = ax::ControlSite::Create(this, clsid, id, QRect(0, 0, 10, 10), &hr);
    if (*site) {
        (*site)->SetEventHandler([this](int control, DISPID event, const DISPPARAMS& args) {
            OnControlEvent(control, event, args);
        });
        return *site;
    }
    // An empty pane where the control would be (its class is not available yet).
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("placeholder-%1").arg(id));
    pane->setAutoFillBackground(true);
    QPalette p = pane->palette();
    p.setColor(QPalette::Window, QColor(236, 240, 246));
    pane->setPalette(p);
    pane->show();
    return pane;
}

void CVideoView::CallRack(DISPID id, IUnknown* arg) {
    if (!rack_)
        return;
    DispatchInvoke(rack_->Dispatch(), id, DISPATCH_METHOD, arg ? std::vector<VARIANT>{Unknown(arg)} : std::vector<VARIANT>{});
}

void CVideoView::OnControlEvent(int controlId, DISPID id, const DISPPARAMS& args) {
    if (controlId != kMultitrackId)
        return;
    if (id == kEventCoreNotification) {
        const VARIANT* object = Arg(args, 1);
        OnCoreNotification(long(ArgI8(args, 0)),
                           object && (object->vt == VT_UNKNOWN || object->vt == VT_DISPATCH) ? object->punkVal : nullptr);
    } else if (id == kEventViewSecChanged) {
        if (ruler_) {
            DispatchInvoke(ruler_->Dispatch(), kRulerBegin, DISPATCH_PROPERTYPUT, {I8(ArgI8(args, 0))});
            DispatchInvoke(ruler_->Dispatch(), kRulerEnd, DISPATCH_PROPERTYPUT, {I8(ArgI8(args, 1))});
        }
    } else if (id == kEventAddFileRequest) {
        const VARIANT* path = Arg(args, 0);
        if (path && path->vt == VT_BSTR && onAddFileRequest)
            onAddFileRequest(core::BstrToUtf8(path->bstrVal));
    }
}

void CVideoView::OnCoreNotification(long message, IUnknown* object) {
    ApplyCoreNotification(doc_, message);
    if (message == CORENOTIFY_TRACKS_RELOADED) {
        CallRack(kRackUpdate);
    } else if (message == CORENOTIFY_TRACKS_SCROLLED) {
        CallRack(kRackScrollUpdate);
    } else if (message == CORENOTIFY_RECORD_REQUEST || message == CORENOTIFY_EFFECTS_REQUEST) {
        ComPtr<ITimelineTrack> track;
        if (object)
            object->QueryInterface(uuidof<ITimelineTrack>(), track.GetVoidAddress());
        auto& handler = message == CORENOTIFY_RECORD_REQUEST ? onRecordRequest : onEffectsRequest;
        if (track && handler)
            handler(track.Get());
    }
}

namespace {
// The platform's "display|pattern|" entries as Qt's "display (pattern pattern)" filters.
QString QtFilters(const std::vector<FileFilterEntry>& entries) {
    QStringList filters;
    for (const auto& [display, pattern] : entries) {
        QString text = QString::fromStdString(display);
        if (const int open = text.lastIndexOf(QStringLiteral(" (")); open >= 0)
            text.truncate(open);
        filters << text + QStringLiteral(" (") + QString::fromStdString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QStringLiteral(")");
    }
    return filters.join(QStringLiteral(";;"));
}
} // namespace

void CVideoView::OnImportClip() {
    const long track = state_->SelectedTrack();
    const QString filters = QtFilters(track != 0 ? AudioImportFilterEntries() : VideoImportFilterEntries());
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importar clip"), QString(), filters);
    if (path.isEmpty())
        return;
    ImportClip(doc_, track, state_->CursorPos(), path.toStdString(), track != 0);
}

bool CVideoView::ImportFileAtCursor(const std::string& path) {
    return fenmarrow::ImportFileAtCursor(doc_, *state_, path);
}

void CVideoView::resizeEvent(QResizeEvent*) {
    const int b = pictures_.band.isNull() ? 0 : pictures_.band.height();
    const ViewLayout l = LayOutView(width(), height(), b, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    multitrackPane_->setGeometry(l.multitrack);
    rackPane_->setGeometry(l.rack);
    rulerPane_->setGeometry(l.ruler);
    browser_->setGeometry(l.browser);
    preview_ = l.preview;
}

void CVideoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int b = pictures_.band.isNull() ? 0 : pictures_.band.height();
    p.drawPixmap(QRect(0, 0, width(), height() - b), pictures_.texture);
    p.drawPixmap(QRect(0, height() - b, width(), b), pictures_.band);
    p.drawPixmap(0, height() - b, pictures_.bandLeft);
    p.drawPixmap(width() - pictures_.bandRight.width(), height() - b, pictures_.bandRight);
    p.setPen(QColor(82, 130, 177));
    p.setBrush(Qt::black);
    p.drawRect(preview_.adjusted(-1, -1, 0, 0));
}

// Only keys and the wheel go on to the multitrack control: mouse events already reach the
// control's own widget, in its own coordinates.
void CVideoView::keyPressEvent(QKeyEvent* e) {
    if (multitrack_)
        QApplication::sendEvent(multitrack_, e);
    else if (e->key() == Qt::Key_Delete && editor_.CanDelete())
        editor_.Delete();
    else
        QWidget::keyPressEvent(e);
}

void CVideoView::wheelEvent(QWheelEvent* e) {
    if (multitrack_)
        QApplication::sendEvent(multitrack_, e);
    else
        QWidget::wheelEvent(e);
}

void CVideoView::focusInEvent(QFocusEvent* e) {
    if (multitrack_)
        multitrack_->setFocus(e->reason());
    QWidget::focusInEvent(e);
}

} // namespace fenmarrow
