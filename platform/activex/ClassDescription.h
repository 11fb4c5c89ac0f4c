// What a control class is, in one description: identities, the dual interface's members in slot
// order (dispatch identifier, kind, types, argument names, help text, handler), the event
// interface's members, the persisted property map and the property pages it offers. The layer
// drives IDispatch, persistence, registration and the type library text from it.
#pragma once

#include "com/Dispatch.h"
#include "core/Automation.h"
#include "core/Guid.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ax {

class CControl;

// Automation types of properties and arguments.
enum class VarType { I2, I4, UI4, I8, Bool, Color, String, Picture, R4, R8, Unknown, Dispatch, Handle };

VARTYPE VariantTypeOf(VarType t);
const char* TypeName(VarType t);

enum class MemberKind { Get, Put, PutRef, Method };
const char* KindName(MemberKind k);

struct Arg {
    std::string name;
    VarType type;
};

// Handlers get the arguments already coerced to their types, in call order; a get fills result.
using MemberHandler = std::function<HRESULT(CControl&, std::span<VARIANT> args, VARIANT* result)>;

struct Member {
    std::string name;
    DISPID id = 0;
    MemberKind kind = MemberKind::Get;
    VarType type = VarType::I4; // of the property; of a method's result (unused)
    std::vector<Arg> args;      // a method's arguments; a put's value is one argument of `type`
    std::string help;           // empty: "property Name" or "method Name"
    MemberHandler handler;

    std::string HelpString() const;
};

struct EventMember {
    std::string name;
    DISPID id = 0;
    std::vector<Arg> args;
    std::string help;
};

enum class EntryKind { Data, Dispatch };

// One row of the persisted property map. A data entry is `width` raw little-endian bytes of a
// member; `narrow16` marks a member of 16 bits kept in 32 stream bits (loading clamps). A
// dispatch entry goes through the property of `dispid`.
struct MapEntry {
    std::string name;
    EntryKind kind = EntryKind::Data;
    VarType type = VarType::I4;
    int width = 4;
    DISPID dispid = 0;
    bool narrow16 = false;
    std::function<int64_t(const CControl&)> read;
    std::function<void(CControl&, int64_t)> write;
    CLSID page{}; // the property page the entry names, or zero
};

struct ClassDesc {
    std::string className; // "CKnobCtrl"
    CLSID clsid{};
    std::string progId; // versioned, "ZelmoControls.KnobCtrl.1"
    std::string dualName;
    IID dualIid{};
    std::string eventName; // empty: no event interface
    IID eventIid{};
    bool isControl = true; // false for a property page
    std::vector<Member> members;
    std::vector<EventMember> events;
    std::vector<MapEntry> map;
    // Creates an instance; null while the class is not available.
    std::function<HRESULT(REFIID, void**)> create;

    std::string FriendlyName() const { return className + " Object"; }
    std::string VersionIndependentProgId() const;
    std::string HelpString() const; // "KnobCtrl Class"
    bool HasEvents() const { return !eventName.empty(); }
    const Member* Find(DISPID id, MemberKind kind) const;
    const Member* FindByName(std::u16string_view name) const;
    const MapEntry* FindEntry(std::string_view name) const;
    std::vector<CLSID> Pages() const;
};

// The type library the classes share (kept here: no type library file exists on this platform).
struct TypeLibraryInfo {
    std::string name = "ZelmoControls";
    GUID libid = MakeGuid("26E41B01-1765-43BB-83A2-926F1491BC69");
    int major = 1, minor = 0;
    uint32_t lcid = 0x0409;
    std::string help = "ZelmoControls 1 Type Library";
};

// The type library's content as text: the library line, then per class its interface members and
// events with dispatch identifiers, kinds, arguments and help strings.
std::string TypeLibraryText(const TypeLibraryInfo& lib, std::span<const ClassDesc* const> classes);

} // namespace ax
