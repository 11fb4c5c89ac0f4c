// Preview playback and export commands of the frame.
#include "PlaybackCommands.h"

#include "ExportMovieDlg.h"
#include "MainFrame.h"

#include "com/Com.h"

#include <QAction>
#include <QEvent>
#include <QShortcut>

namespace fenmarrow {
namespace {

// Keeps the preview surface on the view's preview rectangle.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, CPreviewPlayer& player) : QObject(parent), player_(player) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) // after the view has laid itself out
            QMetaObject::invokeMethod(this, [this] { player_.Relayout(); }, Qt::QueuedConnection);
        return false;
    }

private:
    CPreviewPlayer& player_;
};

} // namespace

CPlaybackCommands::CPlaybackCommands(CMainFrame& frame) : frame_(frame) {
    com::CreateInstance(CLSID_DESMapper, mapper_);
    if (!mapper_)
        return;
    CVideoView& view = frame.View();
    player_ = std::make_unique<CPreviewPlayer>(
        mapper_.Get(), frame.Document().GetTimeline(), &view, [&view] { return view.State().CursorPos(); },
        [&view](LONGLONG t) { view.State().SetCursorPos(t); }, [&view] { return view.PreviewRect(); });
    view.installEventFilter(new ResizeWatcher(&view, *player_));
    CPlaybackController& c = player_->Controller();
    const std::pair<int, std::function<void()>> commands[] = {
        {32847, [&c] { c.OnPlay(); }},
        {32861, [&c] { c.OnPlayAll(); }},
        {32848, [&c] { c.OnStop(); }},
        {32846, [&c] { c.OnPause(); }},
        {32849, [this] { RunMovieExport(mapper_.Get(), frame_.Document().GetTimeline(), &frame_); }},
    };
    for (const auto& [id, run] : commands)
        if (QAction* a = frame.Command(id))
            QObject::connect(a, &QAction::triggered, &frame, run);
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), &view);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(space, &QShortcut::activated, &frame, [&c] { c.OnSpace(); });
}

CPlaybackCommands::~CPlaybackCommands() {
    if (player_)
        player_->Controller().OnStop();
    player_.reset();
    if (mapper_)
        mapper_->Stop();
}

void CPlaybackCommands::UpdateCommands() {
    const bool ready = player_ != nullptr;
    for (int id : {32847, 32861, 32848, 32846})
        if (QAction* a = frame_.Command(id))
            a->setEnabled(ready);
    if (QAction* a = frame_.Command(32849))
        a->setEnabled(ready && player_->Controller().CanExport(frame_.View().State().ProjectEnd()));
}

} // namespace fenmarrow
