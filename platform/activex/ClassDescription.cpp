// Class descriptions: lookups, derived names and the type library text.
#include "ClassDescription.h"

#include "core/Text.h"

#include <cstdio>
#include <sstream>

namespace ax {

VARTYPE VariantTypeOf(VarType t) {
    switch (t) {
    case VarType::I2:
        return VT_I2;
    case VarType::I4:
    case VarType::Handle:
        return VT_I4;
    case VarType::UI4:
    case VarType::Color:
        return VT_UI4;
    case VarType::I8:
        return VT_I8;
    case VarType::Bool:
        return VT_BOOL;
    case VarType::String:
        return VT_BSTR;
    case VarType::Picture:
    case VarType::Dispatch:
        return VT_DISPATCH;
    case VarType::R4:
        return VT_R4;
    case VarType::R8:
        return VT_R8;
    case VarType::Unknown:
        return VT_UNKNOWN;
    }
    return VT_EMPTY;
}

const char* TypeName(VarType t) {
    switch (t) {
    case VarType::I2:
        return "short";
    case VarType::I4:
        return "long";
    case VarType::UI4:
        return "unsigned long";
    case VarType::I8:
        return "__int64";
    case VarType::Bool:
        return "VARIANT_BOOL";
    case VarType::Color:
        return "OLE_COLOR";
    case VarType::String:
        return "BSTR";
    case VarType::Picture:
        return "IPictureDisp*";
    case VarType::R4:
        return "float";
    case VarType::R8:
        return "double";
    case VarType::Unknown:
        return "IUnknown*";
    case VarType::Dispatch:
        return "IDispatch*";
    case VarType::Handle:
        return "OLE_HANDLE";
    }
    return "?";
}

const char* KindName(MemberKind k) {
    switch (k) {
    case MemberKind::Get:
        return "propget";
    case MemberKind::Put:
        return "propput";
    case MemberKind::PutRef:
        return "propputref";
    case MemberKind::Method:
        return "method";
    }
    return "?";
}

std::string Member::HelpString() const {
    if (!help.empty())
        return help;
    return (kind == MemberKind::Method ? "method " : "property ") + name;
}

std::string ClassDesc::VersionIndependentProgId() const {
    std::size_t dot = progId.rfind('.');
    return dot == std::string::npos ? progId : progId.substr(0, dot);
}

std::string ClassDesc::HelpString() const {
    std::string n = className;
    if (n.size() > 1 && n[0] == 'C')
        n.erase(0, 1);
    return n + " Class";
}

const Member* ClassDesc::Find(DISPID id, MemberKind kind) const {
    for (const auto& m : members)
        if (m.id == id && m.kind == kind)
            return &m;
    return nullptr;
}

const Member* ClassDesc::FindByName(std::u16string_view name) const {
    std::string n = core::Utf16ToUtf8(std::u16string(name));
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    };
    n = lower(n);
    for (const auto& m : members)
        if (lower(m.name) == n)
            return &m;
    return nullptr;
}

const MapEntry* ClassDesc::FindEntry(std::string_view name) const {
    for (const auto& e : map)
        if (e.name == name)
            return &e;
    return nullptr;
}

std::vector<CLSID> ClassDesc::Pages() const {
    std::vector<CLSID> pages;
    for (const auto& e : map) {
        if (e.page == CLSID{})
            continue;
        bool seen = false;
        for (const auto& p : pages)
            seen = seen || p == e.page;
        if (!seen)
            pages.push_back(e.page);
    }
    return pages;
}

namespace {
std::string ArgList(const std::vector<Arg>& args) {
    std::string s;
    for (const auto& a : args) {
        if (!s.empty())
            s += ", ";
        s += std::string(TypeName(a.type)) + " " + a.name;
    }
    return s;
}
} // namespace

std::string TypeLibraryText(const TypeLibraryInfo& lib, std::span<const ClassDesc* const> classes) {
    std::ostringstream out;
    char version[16];
    std::snprintf(version, sizeof version, "%d.%d", lib.major, lib.minor);
    char lcid[16];
    std::snprintf(lcid, sizeof lcid, "0x%04X", lib.lcid);
    out << "library " << lib.name << " " << core::GuidToString(lib.libid) << " version " << version << " lcid "
        << lcid << " \"" << lib.help << "\"\n";
    for (const ClassDesc* c : classes) {
        out << "coclass " << c->VersionIndependentProgId().substr(c->VersionIndependentProgId().rfind('.') + 1) << " "
            << core::GuidToString(c->clsid) << " \"" << c->HelpString() << "\"\n";
        if (!c->dualName.empty()) {
            out << "  interface " << c->dualName << " " << core::GuidToString(c->dualIid) << " dual\n";
            for (const auto& m : c->members) {
                std::vector<Arg> args = m.args;
                if (m.kind == MemberKind::Put || m.kind == MemberKind::PutRef)
                    args = {{"newVal", m.type}};
                else if (m.kind == MemberKind::Get)
                    args = {{"pVal", m.type}};
                out << "    " << m.id << " " << KindName(m.kind) << " " << m.name << "(" << ArgList(args) << ") \""
                    << m.HelpString() << "\"\n";
            }
        }
        if (c->HasEvents()) {
            out << "  dispinterface " << c->eventName << " " << core::GuidToString(c->eventIid) << " source default\n";
            for (const auto& e : c->events)
                out << "    " << e.id << " method " << e.name << "(" << ArgList(e.args) << ") \""
                    << (e.help.empty() ? "method " + e.name : e.help) << "\"\n";
        }
    }
    return out.str();
}

} // namespace ax
