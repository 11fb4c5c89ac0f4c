// The dialogs' commands run headless: each opens the dialog's logic, does the one action and
// confirms it as the user's OK (or "Conservar") would.
#include "ProgramCommands.h"

#include "EffectChainEditor.h"
#include "EffectPresets.h"
#include "TransitionChooser.h"

#include "com/Com.h"
#include "registry/ProfileSettings.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

namespace fenmarrow::tool {
namespace {

bool ParseNumber(std::string_view text, long long& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The handle of clip `index` (in begin order) of `track`, 0 for none.
ULONGLONG ClipHandle(ITimelineTrack* track, long long index) {
    ULONGLONG h = 0;
    if (!track || index < 0 || FAILED(track->GetFirstHandle(&h)))
        return 0;
    for (long long i = 0; h && i < index; ++i)
        if (FAILED(track->GetNextHandle(&h)))
            return 0;
    return h;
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
    ComPtr<ITimelineTrack> track = SelectedTrack(timeline, state);
    const ULONGLONG handle = ClipHandle(track.Get(), index);
    ComPtr<ITimelineSource> source;
    if (!handle || FAILED(track->GetClipSource(handle, source.GetAddressOf())) || !source) {
        error = "la pista " + std::to_string(state.SelectedTrack()) + " no tiene el clip " + indexText;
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
    RecordWriting writing;
    if (!track || FAILED(CreateRecordWriting(format, writing))) {
        error = "no se puede grabar: falta el motor de audio o el grabador";
        return false;
    }
    CRecordSession session(writing.device.Get(), format.sampleRate, format.channels, format.bits);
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
    if (InsertRecording(writing.engine.Get(), timeline, track.Get(), state.CursorPos(), format) != S_OK) {
        error = "no hay grabación que insertar";
        return false;
    }
    return true;
}


bool RecordFormatCommand(const std::string& value, RecordFormat& format, std::string& error) {
    std::string rate, rest, bits, channels;
    long long r = 0, b = 0, c = 0;
    if (!SplitAt(value, ':', rate, rest) || !SplitAt(rest, ':', bits, channels) || !ParseNumber(rate, r) ||
        !ParseNumber(bits, b) || !ParseNumber(channels, c)) {
        error = "formato de grabación no válido: " + value + " (se espera FRECUENCIA:BITS:CANALES)";
        return false;
    }
    RecordFormat f = format;
    f.sampleRate = long(r);
    f.bits = short(b);
    f.channels = short(c);
    if (std::string bad = CheckRecordFormat(f); !bad.empty()) {
        error = bad;
        return false;
    }
    format = f;
    return true;
}

} // namespace

bool RunProgramCommand(const std::string& key, const std::string& value, ITimeline* timeline,
                       MultitrackState& state, ProgramCommandState& program, std::string& error) {
    if (key == "effect-add" || key == "effect-remove" || key == "effect-preset")
        EffectCommand(timeline, state, key, value, error);
    else if (key == "transition")
        TransitionCommand(timeline, state, value, error);
    else if (key == "record-input") // the setting the recorder reads, as the user would set it
        registry::ProfileSettings("Pellix", "Fenmarrow").WriteProfileString("RecordFormatDlg", "RecordInput", value);
    else if (key == "record-format")
        RecordFormatCommand(value, program.recordFormat, error);
    else if (key == "record")
        RecordCommand(timeline, state, program.recordFormat, value, error);
    else
        return false;
    return true;
}

} // namespace fenmarrow::tool
