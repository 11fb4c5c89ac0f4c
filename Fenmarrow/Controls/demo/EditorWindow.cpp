// The editor window of the gallery: its controls, their wiring (ruler, rack, file requests) and the
// timeline it shows.
#include "EditorWindow.h"

#include "classes/MediaListCtrl.h"
#include "classes/MultitrackCtrl.h"
#include "classes/TimeLineCtrl.h"
#include "rack/AudioStripPage.h"
#include "rack/RackCtrl.h"

#include "DecodedAudioClip.h"
#include "TimelineScript.h"
#include "activex/qt/ControlSite.h"
#include "core/Text.h"

#include <cstdio>

namespace gallery {
namespace {

enum : int { kMultitrackId = 2000, kRackId = 2001, kRulerId = 2003, kListId = 2004 };

VARIANT I8(LONGLONG v) {
    VARIANT a;
    a.vt = VT_I8;
    a.llVal = v;
    return a;
}

HRESULT Call(IDispatch* d, DISPID id, WORD kind, VARIANT* arg) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{arg, kind == DISPATCH_PROPERTYPUT ? &named : nullptr, arg ? 1u : 0u, kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return d->Invoke(id, IID_NULL, 0, kind, &p, nullptr, nullptr, nullptr);
}

LONGLONG ArgI8(const DISPPARAMS& args, UINT i) {
    VARIANT out;
    VariantInit(&out);
    if (i >= args.cArgs || FAILED(VariantChangeType(&out, &args.rgvarg[args.cArgs - 1 - i], 0, VT_I8)))
        return 0;
    return out.llVal;
}

// The window owns the timeline and ends it (tracks and timeline hold each other until cleared).
class EditorWindow : public QWidget {
public:
    ComPtr<ITimeline> timeline;
    ~EditorWindow() override {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
        if (timeline)
            timeline->Clear();
    }
};

} // namespace

QWidget* MakeEditorWindow(const std::string& script, const std::string& folder, std::string& error) {
    ravelin::script::ScriptError scriptError;
    ComPtr<ITimeline> timeline;
    HRESULT hr = ravelin::script::BuildTimelineFromFile(script, ravelin::tool::CreateDecodedAudioClip,
                                                        timeline.GetAddressOf(), &scriptError);
    if (FAILED(hr)) {
        error = script + (scriptError.line ? ":" + std::to_string(scriptError.line) : std::string()) + ": " +
                (scriptError.message.empty() ? "no se puede construir la línea de tiempo" : scriptError.message);
        return nullptr;
    }
    UseAudioStripPages(timeline.Get());
    auto* window = new EditorWindow;
    window->timeline = timeline;
    window->setWindowTitle(QStringLiteral("Controles: editor"));
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor(16, 74, 168));
    window->setPalette(pal);
    window->resize(1200, 720);

    auto make = [&](REFCLSID clsid, int id, QRect where) -> ax::ControlSite* {
        HRESULT made = E_FAIL;
        ax::ControlSite* site = ax::ControlSite::Create(window, clsid, id, where, &made);
        if (!site && error.empty())
            error = "control " + std::to_string(id) + ": " + core::GuidToString(clsid) + " no disponible";
        return site;
    };
    ax::ControlSite* ruler = make(CLSID_TimeLineCtrl, kRulerId, QRect(202, 0, 1200 - 202 - 17, 30));
    ax::ControlSite* view = make(CLSID_MultitrackCtrl, kMultitrackId, QRect(202, 30, 998, 430));
    ax::ControlSite* rack = make(CLSID_RackCtrl, kRackId, QRect(0, 30, 202, 430 - 17));
    ax::ControlSite* list = make(CLSID_MediaListCtrl, kListId, QRect(0, 470, 1200, 250));
    if (!ruler || !view || !rack || !list) {
        delete window;
        return nullptr;
    }
    VARIANT units = I8(10'000'000);
    Call(ruler->Dispatch(), 4, DISPATCH_PROPERTYPUT, &units);
    view->SetEventHandler([ruler, rack](int, DISPID id, const DISPPARAMS& args) {
        if (id == 1) {
            const long message = long(ArgI8(args, 0));
            if (message == CORENOTIFY_TRACKS_SCROLLED)
                Call(rack->Dispatch(), 3, DISPATCH_METHOD, nullptr);
            else if (message == CORENOTIFY_TRACKS_RELOADED)
                Call(rack->Dispatch(), 2, DISPATCH_METHOD, nullptr);
        } else if (id == 2) {
            VARIANT b = I8(ArgI8(args, 0)), e = I8(ArgI8(args, 1));
            Call(ruler->Dispatch(), 1, DISPATCH_PROPERTYPUT, &b);
            Call(ruler->Dispatch(), 2, DISPATCH_PROPERTYPUT, &e);
        } else if (id == 3 && args.cArgs == 1 && args.rgvarg[0].vt == VT_BSTR) {
            std::printf("AddFileRequest %s\n", core::BstrToUtf8(args.rgvarg[0].bstrVal).c_str());
            std::fflush(stdout);
        }
    });
    VARIANT content;
    content.vt = VT_UNKNOWN;
    content.punkVal = timeline.Get();
    Call(view->Dispatch(), 1, DISPATCH_METHOD, &content);
    VARIANT buddy;
    buddy.vt = VT_UNKNOWN;
    buddy.punkVal = view->Control();
    Call(rack->Dispatch(), 1, DISPATCH_METHOD, &buddy);
    if (!folder.empty()) {
        core::Bstr path = core::Bstr::FromUtf8(folder);
        VARIANT dir;
        dir.vt = VT_BSTR;
        dir.bstrVal = path;
        Call(list->Dispatch(), 1, DISPATCH_METHOD, &dir);
    }
    return window;
}

} // namespace gallery
