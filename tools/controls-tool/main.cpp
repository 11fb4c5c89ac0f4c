// controls-tool: developer tool for the controls library.
//   classes                                  creates every class by ProgID
//   typelib [PROGID]                         the type library's members and help strings
//   load PROGID STREAM                       the properties a property stream holds
//   save PROGID OUT [NAME=VALUE]...          a new control's stream, with those properties
//   roundtrip PROGID IN OUT                  Load, then Save
//   shot PROGID OUT.png [--size WxH] [--focus] [NAME=VALUE]...
//   timetext --mode M --units U [--beats B] [--per-beat P] (POSITION | --parse TEXT |
//            --step CARET DELTA TEXT | --ticks)
//   replay PROGID [--size WxH] [--timeline SCRIPT] EVENTS
//                                            runs input events and prints the events fired
#include "OffscreenSite.h"
#include "PropertyText.h"

#include "ClassTable.h"
#include "classes/MultitrackCtrl.h"
#include "classes/ReplayState.h"
#include "rack/AudioStripPage.h"
#include "rack/RackCtrl.h"
#include "multitrack/FileDrag.h"
#include "DecodedAudioClip.h"
#include "TimelineScript.h"
#include "com/Com.h"
#include "common/TimeString.h"
#include "core/Text.h"

#include "activex/PropertyPage.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_cancel = 0;

int Usage() {
    std::cerr << "uso: controls-tool classes\n"
                 "     controls-tool typelib [PROGID]\n"
                 "     controls-tool load PROGID STREAM\n"
                 "     controls-tool save PROGID OUT [NOMBRE=VALOR]...\n"
                 "     controls-tool roundtrip PROGID ENTRADA SALIDA\n"
                 "     controls-tool shot PROGID SALIDA.png [--size AxB] [--focus] [NOMBRE=VALOR]...\n"
                 "     controls-tool timetext --mode M --units U [--beats B] [--per-beat P]\n"
                 "                    (POSICION | --parse TEXTO | --step CURSOR DELTA TEXTO | --ticks)\n"
                 "     controls-tool replay PROGID [--size AxB] [--timeline GUION] EVENTOS\n";
    return 2;
}

int Fail(const std::string& message) {
    std::cerr << "controls-tool: " << message << "\n";
    return 1;
}

// A control created through CoCreateInstance by ProgID, as its layer object.
struct Created {
    ComPtr<IUnknown> unknown;
    ax::CControl* control = nullptr;
};

HRESULT Create(const std::string& progId, Created& out, CLSID* clsidOut = nullptr) {
    std::u16string wide = core::Utf8ToUtf16(progId);
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(wide.c_str(), &clsid);
    if (clsidOut)
        *clsidOut = clsid;
    if (FAILED(hr))
        return hr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, out.unknown.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    ax::IAxControl* ax = nullptr;
    hr = out.unknown->QueryInterface(uuidof<ax::IAxControl>(), reinterpret_cast<void**>(&ax));
    if (FAILED(hr))
        return hr;
    out.control = static_cast<ax::CControl*>(ax);
    ax->Release(); // `unknown` keeps the object alive
    return S_OK;
}

bool CreateOrSay(const std::string& progId, Created& out) {
    HRESULT hr = Create(progId, out);
    if (FAILED(hr)) {
        Fail(progId + ": no se puede crear el control (" + tool::HResultText(hr) + ")");
        return false;
    }
    return true;
}

HRESULT SaveTo(ax::CControl& c, const std::string& path) {
    const std::string temp = path + ".part";
    ComPtr<IStream> out;
    HRESULT hr = core::CreateFileStream(temp, true, true, out.GetAddressOf());
    if (SUCCEEDED(hr))
        hr = c.Save(out.Get(), TRUE);
    if (SUCCEEDED(hr))
        hr = out->Commit(0);
    out = nullptr;
    if (FAILED(hr)) {
        std::remove(temp.c_str());
        return hr;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT LoadFrom(ax::CControl& c, const std::string& path) {
    ComPtr<IStream> in;
    HRESULT hr = core::CreateFileStream(path, false, false, in.GetAddressOf());
    if (FAILED(hr))
        return hr;
    return c.Load(in.Get());
}

std::string FileError(const std::string& path, HRESULT hr) {
    if (hr == STG_E_FILENOTFOUND)
        return path + ": el archivo no existe";
    if (hr == STG_E_ACCESSDENIED)
        return path + ": acceso denegado";
    if (hr == STG_E_MEDIUMFULL)
        return path + ": no queda espacio en el disco";
    return path + ": " + tool::HResultText(hr);
}

bool ParseSize(const std::string& s, int& w, int& h) {
    char x = 0, tail = 0;
    return std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &tail) == 3 && x == 'x' && w > 0 && h > 0 && w <= 10000 &&
           h <= 10000;
}

bool ApplyAssignments(ax::CControl& c, const std::vector<std::string>& assignments) {
    for (const auto& a : assignments) {
        std::size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) {
            Fail("se esperaba NOMBRE=VALOR: " + a);
            return false;
        }
        std::string error;
        if (!tool::PutByName(c, a.substr(0, eq), a.substr(eq + 1), error)) {
            Fail(error);
            return false;
        }
    }
    return true;
}

// The listing itself succeeds when a class cannot be created: that is what the line reports.
int Classes() {
    for (const ax::ClassDesc* d : controls::Classes()) {
        Created c;
        CLSID clsid{};
        HRESULT hr = S_OK;
        if (d->isControl) {
            hr = Create(d->progId, c, &clsid);
        } else {
            // A property page: created and asked for its own interface.
            ComPtr<IPropertyPage> page;
            hr = CoCreateInstance(d->clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<IPropertyPage>(), page.GetVoidAddress());
        }
        std::cout << d->progId << " " << core::GuidToString(d->clsid) << " "
                  << (SUCCEEDED(hr) ? "ok" : "failed " + tool::HResultText(hr)) << "\n";
    }
    return 0;
}

int TypeLib(int argc, char** argv) {
    std::vector<const ax::ClassDesc*> list;
    if (argc > 2) {
        const ax::ClassDesc* d = controls::FindClass(argv[2]);
        if (!d)
            return Fail(std::string(argv[2]) + ": clase desconocida");
        list.push_back(d);
    } else {
        list.assign(controls::Classes().begin(), controls::Classes().end());
    }
    std::cout << ax::TypeLibraryText(controls::Library().typeLibrary, list);
    return 0;
}

int Load(const std::string& progId, const std::string& path) {
    Created c;
    if (!CreateOrSay(progId, c))
        return 1;
    HRESULT hr = LoadFrom(*c.control, path);
    std::cout << tool::PersistedProperties(*c.control);
    if (FAILED(hr)) {
        if (hr == STG_E_FILENOTFOUND || hr == STG_E_ACCESSDENIED)
            return Fail(FileError(path, hr));
        std::cout << "refused " << tool::HResultText(hr) << "\n";
        return Fail(path + ": el flujo de propiedades está dañado o es de una versión más reciente (" +
                    tool::HResultText(hr) + ")");
    }
    return 0;
}

int Save(const std::string& progId, const std::string& out, const std::vector<std::string>& assignments) {
    Created c;
    if (!CreateOrSay(progId, c) || !ApplyAssignments(*c.control, assignments))
        return 1;
    HRESULT hr = SaveTo(*c.control, out);
    return FAILED(hr) ? Fail(FileError(out, hr)) : 0;
}

int Roundtrip(const std::string& progId, const std::string& in, const std::string& out) {
    Created c;
    if (!CreateOrSay(progId, c))
        return 1;
    HRESULT hr = LoadFrom(*c.control, in);
    if (FAILED(hr))
        return Fail(FileError(in, hr));
    hr = SaveTo(*c.control, out);
    return FAILED(hr) ? Fail(FileError(out, hr)) : 0;
}

int Shot(int argc, char** argv) {
    if (argc < 4)
        return Usage();
    const std::string progId = argv[2], out = argv[3];
    int w = 100, h = 30;
    bool focus = false;
    std::vector<std::string> assignments;
    for (int i = 4; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (!ParseSize(argv[++i], w, h))
                return Fail(std::string("tamaño no válido: ") + argv[i]);
        } else if (a == "--focus") {
            focus = true;
        } else {
            assignments.push_back(a);
        }
    }
    Created c;
    if (!CreateOrSay(progId, c))
        return 1;
    c.control->SetSize(w, h);
    if (!ApplyAssignments(*c.control, assignments))
        return 1;
    std::ostringstream events;
    tool::OffscreenSite site(*c.control, events);
    if (focus)
        site.TakeFocus();
    QImage img = site.Shot();
    const std::string temp = out + ".part.png";
    if (!img.save(QString::fromStdString(temp), "PNG")) {
        std::remove(temp.c_str());
        return Fail(out + ": no se puede escribir la imagen");
    }
    if (std::rename(temp.c_str(), out.c_str()) != 0) {
        std::remove(temp.c_str());
        return Fail(out + ": no se puede escribir la imagen");
    }
    return 0;
}

bool ParseLong(const char* s, long long& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtoll(s, &end, 10);
    return errno == 0 && end != s && *end == 0;
}

int TimeText(int argc, char** argv) {
    long long mode = -1, units = -1, beats = 4, perBeat = 0;
    enum { Position, ParseText, Step, Ticks } what = Position;
    long long position = 0, caret = 0, delta = 0;
    std::string text;
    bool haveWhat = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto number = [&](long long& v) {
            return i + 1 < argc && ParseLong(argv[++i], v);
        };
        if (a == "--mode") {
            if (!number(mode))
                return Fail("--mode necesita un número");
        } else if (a == "--units") {
            if (!number(units))
                return Fail("--units necesita un número");
        } else if (a == "--beats") {
            if (!number(beats))
                return Fail("--beats necesita un número");
        } else if (a == "--per-beat") {
            if (!number(perBeat))
                return Fail("--per-beat necesita un número");
        } else if (a == "--parse" && i + 1 < argc) {
            what = ParseText, text = argv[++i], haveWhat = true;
        } else if (a == "--step" && i + 3 < argc) {
            if (!ParseLong(argv[i + 1], caret) || !ParseLong(argv[i + 2], delta))
                return Fail("--step necesita CURSOR DELTA TEXTO");
            text = argv[i + 3];
            i += 3;
            what = Step, haveWhat = true;
        } else if (a == "--ticks") {
            what = Ticks, haveWhat = true;
        } else if (!haveWhat && ParseLong(argv[i], position)) {
            what = Position, haveWhat = true;
        } else {
            return Usage();
        }
    }
    if (mode < 0 || units < 0 || !haveWhat)
        return Usage();
    CTimeString t;
    t.SetFormat(int(mode), units, beats, perBeat);
    switch (what) {
    case Position:
        t.Format(position);
        std::cout << t.Text() << "\n";
        break;
    case ParseText:
        t.SetText(text);
        std::cout << t.Parse() << "\n";
        break;
    case Step:
        t.SetText(text);
        t.StepField(int(caret), delta);
        std::cout << t.Text() << "\n";
        break;
    case Ticks: {
        std::vector<CTimeString::TickStep> steps;
        std::cout << "base " << t.GetTickSteps(steps) << "\n";
        for (const auto& s : steps) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", CTimeString::StepValue(t.GetTickSteps(steps), s));
            std::cout << s.exponent << " " << s.multiplier << " " << buf << "\n";
        }
        break;
    }
    }
    return 0;
}

bool KeyByName(const std::string& name, ax::Key& key) {
    static const std::pair<const char*, ax::Key> keys[] = {
        {"Enter", ax::Key::Enter},   {"Escape", ax::Key::Escape},    {"Space", ax::Key::Space},
        {"Delete", ax::Key::Delete}, {"Insert", ax::Key::Insert},    {"Left", ax::Key::Left},
        {"Right", ax::Key::Right},   {"Up", ax::Key::Up},            {"Down", ax::Key::Down},
        {"PageUp", ax::Key::PageUp}, {"PageDown", ax::Key::PageDown}, {"Home", ax::Key::Home},
        {"End", ax::Key::End},
    };
    for (const auto& [n, k] : keys)
        if (name == n) {
            key = k;
            return true;
        }
    return false;
}

unsigned Modifiers(const std::vector<std::string>& words, std::size_t from) {
    unsigned m = ax::ModNone;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (words[i] == "shift")
            m |= ax::ModShift;
        if (words[i] == "ctrl")
            m |= ax::ModCtrl;
    }
    return m;
}

bool SaveShot(tool::OffscreenSite& site, const std::string& path) {
    return site.Shot().save(QString::fromStdString(path), "PNG");
}

// Invokes a method of one object argument by name.
HRESULT CallMethod(ax::CControl& control, const char* name, IUnknown* argument) {
    std::u16string wide = core::Utf8ToUtf16(name);
    LPOLESTR names[1] = {wide.data()};
    DISPID id = 0;
    HRESULT hr = control.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        return hr;
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_UNKNOWN;
    arg.punkVal = argument;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    return control.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

// A multitrack view over the timeline for a rack, every track showing the audio strip page unless
// it names another.
HRESULT MakeBuddy(ITimeline* timeline, int height, Created& buddy) {
    HRESULT hr = CoCreateInstance(CLSID_MultitrackCtrl, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  buddy.unknown.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    ax::IAxControl* ax = nullptr;
    if (FAILED(hr = buddy.unknown->QueryInterface(uuidof<ax::IAxControl>(), reinterpret_cast<void**>(&ax))))
        return hr;
    buddy.control = static_cast<ax::CControl*>(ax);
    ax->Release();
    buddy.control->SetSize(800, height);
    UseAudioStripPages(timeline);
    return CallMethod(*buddy.control, "Attach", timeline);
}

int Replay(int argc, char** argv) {
    if (argc < 4)
        return Usage();
    const std::string progId = argv[2];
    int w = 100, h = 30;
    std::string eventsPath, scriptPath;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (!ParseSize(argv[++i], w, h))
                return Fail(std::string("tamaño no válido: ") + argv[i]);
        } else if (a == "--timeline" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else {
            eventsPath = a;
        }
    }
    std::ifstream in(eventsPath);
    if (!in)
        return Fail(eventsPath + ": el archivo no existe o no se puede leer");
    Created c;
    if (!CreateOrSay(progId, c))
        return 1;
    c.control->SetSize(w, h);
    tool::OffscreenSite site(*c.control, std::cout);
    Created buddy;
    ComPtr<ITimeline> timeline;
    if (!scriptPath.empty()) {
        ravelin::script::ScriptError error;
        HRESULT hr = ravelin::script::BuildTimelineFromFile(scriptPath, ravelin::tool::CreateDecodedAudioClip,
                                                            timeline.GetAddressOf(), &error);
        if (FAILED(hr))
            return Fail(scriptPath + (error.line ? ":" + std::to_string(error.line) : std::string()) + ": " +
                        (error.message.empty() ? tool::HResultText(hr) : error.message));
        if (c.control->Description().clsid == CLSID_RackCtrl) {
            // The rack's buddy: a multitrack view made for it, as high as the rack.
            if (FAILED(hr = MakeBuddy(timeline.Get(), h, buddy)) ||
                FAILED(hr = CallMethod(*c.control, "SetBuddy", buddy.unknown.Get())))
                return Fail(progId + ": no se puede preparar la vista multipista (" + tool::HResultText(hr) + ")");
        } else if (FAILED(hr = CallMethod(*c.control, "Attach", timeline.Get()))) {
            return Fail(progId + ": no se puede asociar la línea de tiempo (" + tool::HResultText(hr) + ")");
        }
    }
    // The timeline and its tracks hold each other until cleared.
    struct ClearAtEnd {
        ComPtr<ITimeline>& t;
        ~ClearAtEnd() {
            if (t)
                t->Clear();
        }
    } clearAtEnd{timeline};
    site.Shot(); // the first paint lays the control out
    std::string line;
    int number = 0;
    while (std::getline(in, line) && !g_cancel) {
        ++number;
        std::istringstream words(line);
        std::vector<std::string> wv;
        for (std::string wd; words >> wd;)
            wv.push_back(wd);
        if (wv.empty() || wv[0][0] == '#')
            continue;
        const std::string& cmd = wv[0];
        auto bad = [&] { return Fail(eventsPath + ":" + std::to_string(number) + ": orden no válida: " + line); };
        auto point = [&](ax::MouseAction action) {
            long long x = 0, y = 0;
            if (wv.size() < 3 || !ParseLong(wv[1].c_str(), x) || !ParseLong(wv[2].c_str(), y))
                return false;
            c.control->Mouse({action, {int(x), int(y)}, Modifiers(wv, 3)});
            site.Shot();
            return true;
        };
        std::string error;
        if (cmd == "put" && wv.size() >= 3) {
            std::string value = line.substr(line.find(wv[1], line.find("put") + 3) + wv[1].size() + 1);
            if (!tool::PutByName(*c.control, wv[1], value, error))
                return Fail(error);
        } else if (cmd == "call" && wv.size() >= 2) {
            std::u16string wide = core::Utf8ToUtf16(wv[1]);
            LPOLESTR names[1] = {wide.data()};
            DISPID id = 0;
            if (FAILED(c.control->GetIDsOfNames(IID_NULL, names, 1, 0, &id)))
                return Fail("método desconocido: " + wv[1]);
            const ax::Member* m = c.control->Description().Find(id, ax::MemberKind::Method);
            if (!m || m->args.size() != wv.size() - 2)
                return bad();
            std::vector<core::Variant> args(m->args.size());
            for (std::size_t i = 0; i < args.size(); ++i)
                if (!tool::ParseValue(wv[2 + i], m->args[i].type, args[i], error))
                    return Fail(error);
            std::vector<VARIANT> reversed(args.rbegin(), args.rend());
            DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, UINT(reversed.size()), 0};
            HRESULT hr = c.control->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            for (auto& v : reversed)
                v.vt = VT_EMPTY;
            if (FAILED(hr))
                return Fail(wv[1] + ": " + tool::HResultText(hr));
        } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "rdown" || cmd == "rup" ||
                   cmd == "dblclick") {
            ax::MouseAction a = cmd == "down"    ? ax::MouseAction::LeftDown
                                : cmd == "move"  ? ax::MouseAction::Move
                                : cmd == "up"    ? ax::MouseAction::LeftUp
                                : cmd == "rdown" ? ax::MouseAction::RightDown
                                : cmd == "rup"   ? ax::MouseAction::RightUp
                                                 : ax::MouseAction::DoubleClick;
            if (!point(a))
                return bad();
        } else if ((cmd == "drag" || cmd == "drop") && wv.size() == 5) {
            long long kind = 0, x = 0, y = 0;
            if (!ParseLong(wv[2].c_str(), kind) || !ParseLong(wv[3].c_str(), x) || !ParseLong(wv[4].c_str(), y))
                return bad();
            FileDragBlock block;
            if (!block.Set(wv[1], uint16_t(kind)))
                return Fail(wv[1] + ": la ruta es demasiado larga para arrastrarla");
            ComPtr<IFileDragTarget> target;
            long answer = 0;
            if (SUCCEEDED(c.unknown->QueryInterface(uuidof<IFileDragTarget>(), target.GetVoidAddress())))
                answer = target->OnFileDrag(cmd == "drag" ? kFileDragQuery : kFileDragDrop, int(x), int(y), block);
            std::cout << cmd << " " << answer << "\n";
            site.Shot();
        } else if (cmd == "wheel" && wv.size() == 2) {
            long long d = 0;
            if (!ParseLong(wv[1].c_str(), d))
                return bad();
            c.control->Wheel(int(d));
        } else if (cmd == "key" && wv.size() >= 2) {
            ax::Key k;
            if (!KeyByName(wv[1], k))
                return bad();
            c.control->KeyDown(k, Modifiers(wv, 2));
            site.Shot();
        } else if (cmd == "type") {
            std::size_t at = line.find("type");
            std::string text = line.size() > at + 5 ? line.substr(at + 5) : std::string();
            if (!site.EditOpen())
                return Fail(eventsPath + ":" + std::to_string(number) + ": no hay cuadro de edición abierto");
            site.SetEditText(text);
        } else if (cmd == "focus") {
            site.TakeFocus();
        } else if (cmd == "blur") {
            c.control->Focus(false);
        } else if (cmd == "shot" && wv.size() == 2) {
            if (!SaveShot(site, wv[1]))
                return Fail(wv[1] + ": no se puede escribir la imagen");
        } else {
            return bad();
        }
    }
    if (g_cancel)
        return Fail("cancelado");
    std::cout << tool::PersistedProperties(*c.control);
    ComPtr<IReplayState> state;
    if (SUCCEEDED(c.unknown->QueryInterface(uuidof<IReplayState>(), state.GetVoidAddress())))
        std::cout << state->StateText();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, [](int) { g_cancel = 1; });
    std::signal(SIGTERM, [](int) { g_cancel = 1; });
    if (argc < 2)
        return Usage();
    const std::string cmd = argv[1];
    if (cmd == "timetext")
        return TimeText(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CoInitialize(nullptr);
    if (cmd == "classes")
        return Classes();
    if (cmd == "typelib")
        return TypeLib(argc, argv);
    if (cmd == "load" && argc == 4)
        return Load(argv[2], argv[3]);
    if (cmd == "save" && argc >= 4)
        return Save(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
    if (cmd == "roundtrip" && argc == 5)
        return Roundtrip(argv[2], argv[3], argv[4]);
    if (cmd == "shot")
        return Shot(argc, argv);
    if (cmd == "replay")
        return Replay(argc, argv);
    return Usage();
}
