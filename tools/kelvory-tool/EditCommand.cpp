// The scripted editing run of kelvory-tool. Steps:
//   canvas=KIND (0-3)   mode=select|rect|text|image
//   drag=X1,Y1:X2,Y2[+ctrl][+shift]   click=X,Y[+ctrl][+shift]   dblclick=X,Y   (client pixels)
//   key=Left|Right|Up|Down|Delete    cmd=ID    undo    redo
//   text=STRING (the text dialog's answer; "\n" is a line break)   image=PATH (the file dialog's)
//   cancel (the next dialog is cancelled)
// A disabled command fails the run and nothing is written. After a run the undo and redo depths
// are printed as "undo N redo M".
#include "EditCommand.h"

#include "CoverKinds.h"
#include "DiscInfoReader.h"
#include "KelvoryDoc.h"
#include "KelvoryView.h"
#include "QtPicture.h"
#include "TextObj.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>

namespace {

class ScriptedDialogs : public kelvory::IViewDialogs {
public:
    std::optional<std::u16string> text;
    std::optional<std::u16string> image;
    bool cancelNext = false;
    int opened = 0;

    bool EditText(CTextObj& t) override {
        if (!Answer())
            return false;
        if (text)
            t.m_strText = *text;
        return true;
    }
    bool EditRectangle(CRectangleObj&) override { return Answer(); }
    bool ChooseImage(std::u16string& path) override {
        if (!Answer() || !image)
            return false;
        path = *image;
        return true;
    }
    bool ChooseColour(std::int32_t&) override { return Answer(); }

private:
    bool Answer() {
        ++opened;
        const bool ok = !cancelNext;
        cancelNext = false;
        return ok;
    }
};

std::u16string FromUtf8(const std::string& s) {
    return QString::fromStdString(s).toStdU16String();
}

std::u16string TextAnswer(const std::string& s) {
    std::u16string out;
    const std::u16string in = FromUtf8(s);
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'\\' && i + 1 < in.size() && in[i + 1] == u'n') {
            out += u"\r\n";
            ++i;
        } else {
            out += in[i];
        }
    }
    return out;
}

struct Pointer {
    QPoint a, b;
    Qt::KeyboardModifiers modifiers;
};

// "X,Y[:X2,Y2][+ctrl][+shift]"
std::optional<Pointer> ParsePointer(const std::string& s, bool two) {
    static const std::regex one(R"((-?\d+),(-?\d+)((?:\+ctrl|\+shift)*))");
    static const std::regex pair(R"((-?\d+),(-?\d+):(-?\d+),(-?\d+)((?:\+ctrl|\+shift)*))");
    std::smatch m;
    if (!std::regex_match(s, m, two ? pair : one))
        return std::nullopt;
    Pointer p;
    p.a = {std::stoi(m[1]), std::stoi(m[2])};
    p.b = two ? QPoint(std::stoi(m[3]), std::stoi(m[4])) : p.a;
    const std::string flags = m[two ? 5 : 3];
    if (flags.find("+ctrl") != std::string::npos)
        p.modifiers |= Qt::ControlModifier;
    if (flags.find("+shift") != std::string::npos)
        p.modifiers |= Qt::ShiftModifier;
    return p;
}

class Driver {
public:
    explicit Driver(CKelvoryView& view) : view_(view), target_(view.viewport()) {}

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(target_->mapToGlobal(at)), button, buttons, mods);
        QApplication::sendEvent(target_, &e);
    }
    void Drag(const Pointer& p) {
        Mouse(QEvent::MouseButtonPress, p.a, Qt::LeftButton, p.modifiers);
        if (p.b != p.a)
            Mouse(QEvent::MouseMove, p.b, Qt::LeftButton, p.modifiers);
        Mouse(QEvent::MouseButtonRelease, p.b, Qt::NoButton, p.modifiers);
    }
    void DoubleClick(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, {});
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, {});
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, {});
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, {});
    }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view_, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&view_, &release);
    }

private:
    CKelvoryView& view_;
    QWidget* target_;
};

int Fail(const std::string& message) {
    std::cerr << "kelvory-tool: " << message << "\n";
    return 1;
}

} // namespace

int RunEdit(const std::vector<std::string>& args) {
    if (args.size() < 3)
        return 2;
    const std::string& in = args[1];
    const std::string& out = args[2];
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "kelvory-tool";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    kelvory::QtPictureLoader pictures;
    CKelvoryDoc doc(CTemplateCatalog("", ""), &pictures);
    if (CDiscInfoReader::IsDiscInfoPath(in) || !doc.OnOpenDocument(in))
        return Fail(in + ": " + (doc.LastError().empty() ? "no es un archivo de carátula" : doc.LastError()));

    CKelvoryView view;
    ScriptedDialogs dialogs;
    view.SetDialogs(&dialogs);
    view.resize(1400, 1100);
    view.SetDocument(&doc);
    doc.SetUpdateViews([&view] { view.OnUpdate(); });
    view.show();
    // The script's pixels are 96 dpi client pixels at zoom 1 and scroll 0.
    if (view.viewport()->logicalDpiX() != 96 || view.viewport()->logicalDpiY() != 96)
        return Fail("la pantalla no tiene 96 ppp (QT_QPA_PLATFORM=offscreen)");
    view.SetZoom(1.0f);
    Driver drive(view);

    static const std::map<std::string, int> modes{{"select", 0}, {"rect", 1}, {"text", 2}, {"image", 3}};
    static const std::map<std::string, int> keys{{"Left", Qt::Key_Left},
                                                 {"Right", Qt::Key_Right},
                                                 {"Up", Qt::Key_Up},
                                                 {"Down", Qt::Key_Down},
                                                 {"Delete", Qt::Key_Delete}};
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& step = args[i];
        const std::size_t eq = step.find('=');
        const std::string key = step.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : step.substr(eq + 1);
        auto bad = [&] { return Fail("paso no válido: " + step); };
        if (step == "undo" || step == "redo") {
            const int id = step == "undo" ? kelvory::ID_EDIT_UNDO : kelvory::ID_EDIT_REDO;
            if (!view.OnCommand(id))
                return Fail("el comando " + step + " no está disponible");
        } else if (step == "cancel") {
            dialogs.cancelNext = true;
        } else if (key == "canvas") {
            const int kind = value.size() == 1 ? value[0] - '0' : -1;
            if (kind < 0 || kind >= kelvory::kCanvasKinds)
                return bad();
            if (!doc.GetCanvas(kind))
                return Fail("la carátula no tiene el lienzo " + value);
            view.SetCurrentKind(kind);
        } else if (key == "mode") {
            auto it = modes.find(value);
            if (it == modes.end())
                return bad();
            view.m_nDrawMode = it->second;
        } else if (key == "drag" || key == "click") {
            const auto p = ParsePointer(value, key == "drag");
            if (!p)
                return bad();
            drive.Drag(*p);
        } else if (key == "dblclick") {
            const auto p = ParsePointer(value, false);
            if (!p)
                return bad();
            drive.DoubleClick(p->a);
        } else if (key == "key") {
            auto it = keys.find(value);
            if (it == keys.end())
                return bad();
            drive.Key(it->second);
        } else if (key == "cmd") {
            char* end = nullptr;
            const long id = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || !view.QueryCommand(static_cast<int>(id)).known)
                return Fail("comando desconocido: " + value);
            if (!view.OnCommand(static_cast<int>(id)))
                return Fail("el comando " + value + " no está disponible");
        } else if (key == "text" && eq != std::string::npos) {
            dialogs.text = TextAnswer(value);
        } else if (key == "image" && eq != std::string::npos) {
            dialogs.image = FromUtf8(value);
        } else {
            return bad();
        }
    }
    if (!doc.OnSaveDocument(out))
        return Fail(out + ": " + doc.LastError());
    std::cout << "undo " << doc.UndoDepth() << " redo " << doc.RedoDepth() << "\n";
    return 0;
}
