// The edit command list, run on the view made offscreen over the opened project: selection, cursor
// and track of the hosted multitrack control (through its dispatch identifiers; the stand-in state
// while that class is not available), the view's commands, the Delete key through the view, and
// the document's undo and redo, each refused when the program has it disabled.
#include "EditCommands.h"

#include "ClipEditor.h"
#include "ImportCommands.h"
#include "ProgramCommands.h"
#include "VideoDoc.h"
#include "VideoView.h"

#include <QApplication>
#include <QKeyEvent>

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace fenmarrow::tool {
namespace {

bool ParseNumber(std::string_view text, long long& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "fenmarrow-tool: %s\n", message.c_str());
    return 1;
}

// The handles of "TRACK:INDEX[,TRACK:INDEX...]", INDEX counting the track's clips in begin order.
bool ParseSelection(ITimeline* timeline, const std::string& text, std::vector<ULONGLONG>& handles,
                    std::string& error) {
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t comma = text.find(',', at);
        std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        std::size_t colon = item.find(':');
        long long track = 0, index = 0;
        if (colon == std::string::npos || !ParseNumber(std::string_view(item).substr(0, colon), track) ||
            !ParseNumber(std::string_view(item).substr(colon + 1), index)) {
            error = "selección no válida: " + item;
            return false;
        }
        ComPtr<ITimelineTrack> t;
        long count = 0;
        timeline->GetTrackCount(&count);
        if (track >= 0 && track < count)
            timeline->GetTrack(long(track), t.GetAddressOf());
        ULONGLONG h = 0;
        if (t)
            t->GetFirstHandle(&h);
        for (long long i = 0; h && i < index; ++i)
            if (FAILED(t->GetNextHandle(&h)))
                h = 0;
        if (!t || index < 0 || !h) {
            error = "la pista " + std::to_string(track) + " no tiene el clip " + std::to_string(index);
            return false;
        }
        handles.push_back(h);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return true;
}

} // namespace

int Edit(const std::string& in, const std::string& out, const std::vector<std::string>& commands,
         const volatile int* cancelled) {
    CVideoDoc doc([](const std::string& m) { std::fprintf(stderr, "fenmarrow-tool: %s\n", m.c_str()); });
    if (!doc.GetTimeline())
        return Fail("no se puede crear la línea de tiempo (Ravelin no está registrado)");
    doc.OnNewDocument();
    if (!IsProjectPath(in))
        return Fail(in + ": no es un proyecto \".vid\"");
    if (!doc.OnOpenDocument(in))
        return 1;
    // The view routes the timeline's notifications to the document from here on, as in the program.
    CVideoView view(doc, ViewPictures{});
    view.resize(1000, 700);
    MultitrackState& state = view.State();
    CClipEditor& editor = view.Editor();
    struct EndTimeline {
        CVideoView& v;
        ~EndTimeline() { v.Editor().ClearClipboard(); }
    } endTimeline{view};
    ProgramCommandState program;

    using Command = std::pair<std::function<bool()>, std::function<void()>>;
    const std::map<std::string, Command> table = {
        {"split", {[&] { return editor.CanSplit(); }, [&] { editor.Split(); }}},
        {"cut", {[&] { return editor.CanCutOrCopy(); }, [&] { editor.Cut(); }}},
        {"copy", {[&] { return editor.CanCutOrCopy(); }, [&] { editor.Copy(); }}},
        {"paste", {[&] { return editor.CanPaste(); }, [&] { editor.Paste(); }}},
        // The Delete key, which the view hands to the multitrack control.
        {"delete", {[&] { return editor.CanDelete(); }, [&] {
                        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                        QApplication::sendEvent(&view, &del);
                    }}},
        {"undo", {[&] { return doc.CanUndo(); }, [&] { doc.OnEditUndo(); }}},
        {"redo", {[&] { return doc.CanRedo(); }, [&] { doc.OnEditRedo(); }}},
        {"goto-start", {[] { return true; }, [&] { editor.GoToStart(); }}},
        {"goto-end", {[] { return true; }, [&] { editor.GoToEnd(); }}},
    };
    for (const std::string& command : commands) {
        const std::size_t eq = command.find('=');
        if (eq != std::string::npos) {
            const std::string key = command.substr(0, eq), value = command.substr(eq + 1);
            long long n = 0;
            if (key == "track" && ParseNumber(value, n)) {
                state.SetSelectedTrack(long(n));
            } else if (key == "cursor" && ParseNumber(value, n)) {
                state.SetCursorPos(n);
            } else if (key == "import") {
                if (!ImportFileAtCursor(doc, state, value))
                    return Fail("no se ha importado " + value);
            } else if (std::string error; RunProgramCommand(key, value, doc.GetTimeline(), state, program, error)) {
                if (!error.empty())
                    return Fail(error);
            } else if (key == "select") {
                std::vector<ULONGLONG> handles;
                std::string error;
                if (!ParseSelection(doc.GetTimeline(), value, handles, error))
                    return Fail(error);
                state.SetSelected(std::move(handles));
            } else {
                return Fail("orden no válida: " + command);
            }
            continue;
        }
        auto it = table.find(command);
        if (it == table.end())
            return Fail("orden no válida: " + command);
        if (!it->second.first())
            return Fail("la orden " + command + " no está disponible aquí");
        it->second.second();
    }
    if (*cancelled)
        return Fail("cancelado");
    return doc.OnSaveDocument(out) ? 0 : 1;
}

} // namespace fenmarrow::tool
