// The edit command list: selection and cursor of the multitrack state, then the view's commands
// and the document's undo and redo, each refused when the program has it disabled.
#include "EditCommands.h"

#include "ClipEditor.h"
#include "CoreNotifications.h"
#include "EffectChainEditor.h"
#include "EffectPresets.h"
#include "NotifySink.h"
#include "RecordSession.h"
#include "ToolDoc.h"
#include "TransitionChooser.h"

#include "com/Com.h"
#include "registry/ProfileSettings.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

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

ComPtr<ITimelineTrack> SelectedTrack(ITimeline* timeline, MultitrackState& state) {
    ComPtr<ITimelineTrack> track;
    timeline->GetTrack(state.SelectedTrack(), track.GetAddressOf());
    return track;
}

bool SplitAt(const std::string& text, char sep, std::string& a, std::string& b) {
    const std::size_t at = text.find(sep);
    if (at == std::string::npos)
        return false;
    a = text.substr(0, at);
    b = text.substr(at + 1);
    return true;
}

// effect-add=NAME, effect-remove=ROW, effect-preset=ROW:NAME: the chain dialog opened on the
// selected track, the one action, then its OK (for a preset, OK in the settings dialog first).
bool EffectCommand(ITimeline* timeline, MultitrackState& state, const std::string& key, const std::string& value,
                   std::string& error) {
    ComPtr<ITimelineTrack> track = SelectedTrack(timeline, state);
    if (!track) {
        error = "no hay pista seleccionada";
        return false;
    }
    CEffectChainEditor dialog(track.Get());
    if (!dialog.ReadError().empty())
        std::fprintf(stderr, "fenmarrow-tool: pista %ld, %s\n", state.SelectedTrack(), dialog.ReadError().c_str());
    long long row = 0;
    std::string rowText, name;
    if (key == "effect-add") {
        if (!dialog.Add(AvailableEffectIndex(value))) {
            error = "efecto desconocido o que no se puede crear: " + value;
            return false;
        }
    } else if (key == "effect-remove") {
        if (!ParseNumber(value, row) || !dialog.Remove(int(row))) {
            error = "la cadena no tiene la fila " + value;
            return false;
        }
    } else {
        if (!SplitAt(value, ':', rowText, name) || !ParseNumber(rowText, row) || !dialog.Effect(int(row))) {
            error = "la cadena no tiene la fila " + rowText;
            return false;
        }
        ComPtr<IUnknown> effect(dialog.Effect(int(row)));
        CEffectPresets presets(effect.Get(), dialog.Chain()[std::size_t(row)].clsid);
        presets.LoadLastSettings();
        const std::vector<std::string> entries = presets.ListEntries();
        int chosen = -1;
        for (std::size_t i = 0; i < entries.size() && chosen < 0; ++i)
            if (entries[i] == name + " [ROM]" || entries[i] == name + " [Usuario]")
                chosen = int(i);
        if (chosen < 0 || FAILED(presets.Choose(chosen))) {
            error = "el efecto no tiene el elemento predefinido " + name;
            return false;
        }
        presets.SaveLastSettings();
    }
    if (FAILED(dialog.Commit(timeline))) {
        error = "no se pueden guardar los efectos de la pista";
        return false;
    }
    return true;
}

// transition=INDEX:N: the chooser's OK with wipe N on clip INDEX of the selected track.
bool TransitionCommand(ITimeline* timeline, MultitrackState& state, const std::string& value, std::string& error) {
    std::string indexText, wipeText;
    long long index = 0, wipe = 0;
    if (!SplitAt(value, ':', indexText, wipeText) || !ParseNumber(indexText, index) || !ParseNumber(wipeText, wipe)) {
        error = "transición no válida: " + value;
        return false;
    }
    std::vector<ULONGLONG> handles;
    if (!ParseSelection(timeline, std::to_string(state.SelectedTrack()) + ":" + indexText, handles, error))
        return false;
    ComPtr<ITimelineTrack> track = SelectedTrack(timeline, state);
    ComPtr<ITimelineSource> source;
    if (!track || FAILED(track->GetClipSource(handles[0], source.GetAddressOf())) || !source) {
        error = "el clip " + indexText + " no tiene origen";
        return false;
    }
    const int row = TransitionRow(std::int32_t(wipe));
    if (row < 0) {
        error = "la transición " + wipeText + " no existe";
        return false;
    }
    CTransitionChooser chooser(source.Get());
    chooser.Select(row);
    if (FAILED(chooser.Commit(timeline))) {
        error = "no se puede guardar la transición";
        return false;
    }
    return true;
}

// record=SECONDS:TARGET.wav: the record request on the selected track at the cursor with the
// format given so far: the record button, SECONDS of recorded audio, the pause button, "Conservar".
bool RecordCommand(ITimeline* timeline, MultitrackState& state, RecordFormat format, const std::string& value,
                   std::string& error) {
    std::string secondsText;
    long long seconds = 0;
    if (!SplitAt(value, ':', secondsText, format.target) || !ParseNumber(secondsText, seconds) || seconds < 0) {
        error = "grabación no válida: " + value + " (se espera SEGUNDOS:ARCHIVO.wav)";
        return false;
    }
    if (std::string bad = CheckRecordFormat(format); !bad.empty()) {
        error = bad;
        return false;
    }
    ComPtr<ITimelineTrack> track = SelectedTrack(timeline, state);
    ComPtr<IAudioCoreEngine> engine;
    ComPtr<IAudioRecordWriter> writer;
    if (!track || FAILED(CoCreateInstance(CLSID_AudioCoreEngine, nullptr, CLSCTX_ALL, uuidof<IAudioCoreEngine>(),
                                          reinterpret_cast<void**>(engine.GetAddressOf()))) ||
        FAILED(CoCreateInstance(CLSID_AudioRecordWriter, nullptr, CLSCTX_ALL, uuidof<IAudioRecordWriter>(),
                                reinterpret_cast<void**>(writer.GetAddressOf())))) {
        error = "no se puede grabar: falta el motor de audio o el grabador";
        return false;
    }
    auto engineDevice = ComPtr<IUnknown>(engine.Get()).As<IAudioDevice>();
    core::Bstr target = core::Bstr::FromUtf8(format.target);
    writer->SetBitsPerSample(format.bits);
    writer->SetTargetFile(target);
    writer->SetDevice(engineDevice.Get());
    auto writerDevice = ComPtr<IUnknown>(writer.Get()).As<IAudioDevice>();
    CRecordSession session(writerDevice.Get(), format.sampleRate, format.channels, format.bits);
    session.Start();
    session.OnRecord();
    const LONGLONG wanted = seconds * format.sampleRate;
    while (session.SamplesRecorded() < wanted) {
        if (session.OnTimer().failed) {
            session.Finish();
            error = "Se produjo un error al abrir el dispositivo de grabación";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    session.OnPause();
    if (!session.Finish()) {
        error = "la grabación no ha terminado en 2 s; no se ha insertado";
        return false;
    }
    if (FAILED(session.Result())) {
        error = "Se produjo un error al abrir el dispositivo de grabación";
        return false;
    }
    if (InsertRecording(engine.Get(), timeline, track.Get(), state.CursorPos(), format) != S_OK) {
        error = "no hay grabación que insertar";
        return false;
    }
    return true;
}

} // namespace

int Edit(const std::string& in, const std::string& out, const std::vector<std::string>& commands,
         const volatile int* cancelled) {
    std::string lastMessage;
    CToolDoc doc([](const std::string& m) { std::fprintf(stderr, "fenmarrow-tool: %s\n", m.c_str()); });
    if (!doc.GetTimeline())
        return Fail("no se puede crear la línea de tiempo (Ravelin no está registrado)");
    ComPtr<CNotifySink> sink = core::MakeCom<CNotifySink>();
    sink->SetHandler([&doc](long m, IUnknown*) { ApplyCoreNotification(doc, m); });
    doc.GetTimeline()->AddNotifySink(sink.Get());
    struct Unhook {
        ITimeline* t;
        ICoreNotifySink* s;
        ~Unhook() { t->RemoveNotifySink(s); }
    } unhook{doc.GetTimeline(), sink.Get()};

    doc.OnNewDocument();
    if (!IsProjectPath(in))
        return Fail(in + ": no es un proyecto \".vid\"");
    if (!doc.OnOpenDocument(in))
        return 1;
    LocalMultitrack state(doc.GetTimeline());
    CClipEditor editor(doc.GetTimeline(), state);
    RecordFormat recordFormat = DefaultRecordFormat(MusicFolder());

    using Command = std::pair<std::function<bool()>, std::function<void()>>;
    const std::map<std::string, Command> table = {
        {"split", {[&] { return editor.CanSplit(); }, [&] { editor.Split(); }}},
        {"cut", {[&] { return editor.CanCutOrCopy(); }, [&] { editor.Cut(); }}},
        {"copy", {[&] { return editor.CanCutOrCopy(); }, [&] { editor.Copy(); }}},
        {"paste", {[&] { return editor.CanPaste(); }, [&] { editor.Paste(); }}},
        {"delete", {[&] { return editor.CanDelete(); }, [&] { editor.Delete(); }}},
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
            } else if (key == "effect-add" || key == "effect-remove" || key == "effect-preset") {
                std::string error;
                if (!EffectCommand(doc.GetTimeline(), state, key, value, error))
                    return Fail(error);
            } else if (key == "transition") {
                std::string error;
                if (!TransitionCommand(doc.GetTimeline(), state, value, error))
                    return Fail(error);
            } else if (key == "record-input") {
                registry::ProfileSettings("Pellix", "Fenmarrow")
                    .WriteProfileString("RecordFormatDlg", "RecordInput", value);
            } else if (key == "record-format") {
                std::string rate, rest, bits, channels;
                long long r = 0, b = 0, c = 0;
                if (!SplitAt(value, ':', rate, rest) || !SplitAt(rest, ':', bits, channels) || !ParseNumber(rate, r) ||
                    !ParseNumber(bits, b) || !ParseNumber(channels, c))
                    return Fail("formato de grabación no válido: " + value + " (se espera FRECUENCIA:BITS:CANALES)");
                recordFormat.sampleRate = long(r);
                recordFormat.bits = short(b);
                recordFormat.channels = short(c);
                recordFormat.target = "-";
                if (std::string bad = CheckRecordFormat(recordFormat); !bad.empty())
                    return Fail(bad);
            } else if (key == "record") {
                std::string error;
                if (!RecordCommand(doc.GetTimeline(), state, recordFormat, value, error))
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
