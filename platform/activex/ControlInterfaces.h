// The interfaces a control offers beside its dual interface (IPropertyNotifySink for the host's
// edit requests, IProvideClassInfo2, ISupportErrorInfo), and the host side of the layer:
// IAxControl, through which a site sizes, paints and feeds input to a control, and ControlHost,
// through which the control asks its site for redraws, capture, focus and the inline edit box.
#pragma once

#include "com/Dispatch.h"
#include "ui/Rect.h"

#include <string>

class QPainter;
class QWidget;

struct IPropertyNotifySink : IUnknown {
    static constexpr IID kIID = MakeGuid("9BFBBC02-EFF1-101A-84ED-00AA00341D07");
    STDMETHOD(OnChanged)(DISPID id) PURE;
    // S_OK allows the change; S_FALSE refuses it.
    STDMETHOD(OnRequestEdit)(DISPID id) PURE;
};
SUITE_DEFINE_IID(IPropertyNotifySink);

struct IProvideClassInfo : IUnknown {
    static constexpr IID kIID = MakeGuid("B196B283-BAB4-101A-B69C-00AA00341D07");
    STDMETHOD(GetClassInfo)(ITypeInfo** info) PURE;
};
SUITE_DEFINE_IID(IProvideClassInfo);

constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

struct IProvideClassInfo2 : IProvideClassInfo {
    static constexpr IID kIID = MakeGuid("A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851");
    STDMETHOD(GetGUID)(DWORD kind, GUID* guid) PURE;
};
SUITE_DEFINE_IID(IProvideClassInfo2);

struct ISupportErrorInfo : IUnknown {
    static constexpr IID kIID = MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");
    STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) PURE;
};
SUITE_DEFINE_IID(ISupportErrorInfo);

namespace ax {

struct ClassDesc;

// Keys a control handles (the ones its focus policy lets through, arrows included).
enum class Key { Enter, Escape, Space, Delete, Insert, Left, Right, Up, Down, PageUp, PageDown, Home, End, Other };

enum Modifiers : unsigned { ModNone = 0, ModShift = 1, ModCtrl = 2 };

enum class MouseAction { LeftDown, Move, LeftUp, RightDown, RightUp, DoubleClick };

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    ui::Point at;
    unsigned modifiers = ModNone;
};

// Drop and NoDrop: over a target that takes a dragged item, and over one that does not.
enum class CursorShape { Arrow, Hand, SizeHorizontal, SizeVertical, Cross, Custom, Drop, NoDrop };

// What a control asks of the site hosting it.
class ControlHost {
public:
    virtual ~ControlHost() = default;
    // The view-change path: update the shown widget, or tell the view sink.
    virtual void InvalidateControl() = 0;
    virtual void SetCapture(bool capture) = 0;
    virtual void TakeFocus() = 0;
    // The inline edit box: a line-edit child with the control id, over the rectangle, with the
    // text and the font's pixel height; Enter and Escape come back as Key events to the control.
    virtual void OpenEdit(int controlId, const ui::Rect& where, const std::string& text, int fontHeight) = 0;
    virtual std::string EditText() = 0;
    virtual void CloseEdit() = 0;
    // The widget a composite control places its child windows in (its pages); null where the
    // control has no window of its own.
    virtual QWidget* Window() { return nullptr; }
};

// The host side of a control (in-process only).
struct IAxControl : IUnknown {
    static constexpr IID kIID = MakeGuid("5F0C2E61-7A3B-4C4D-9E1F-0B2C3D4E5F60");
    virtual const ClassDesc& Description() const = 0;
    virtual void SetHost(ControlHost* host) = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual ui::Point Size() const = 0;
    // Paints the whole control into the painter, whose origin is the control's top left.
    virtual void Draw(QPainter& painter) = 0;
    virtual void FreezeEvents(bool freeze) = 0;
    virtual void Mouse(const MouseEvent& e) = 0;
    virtual void Wheel(int delta) = 0;
    // True when the key was handled.
    virtual bool KeyDown(Key key, unsigned modifiers) = 0;
    virtual void Focus(bool gained) = 0;
    virtual bool WantsArrowKeys() const = 0;
    virtual CursorShape Cursor(ui::Point at) const = 0;
};
SUITE_DEFINE_IID(IAxControl);

} // namespace ax
