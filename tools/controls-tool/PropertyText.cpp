// Reading and printing property values for controls-tool.
#include "PropertyText.h"

#include "com/Com.h"
#include "core/FileIo.h"
#include "core/Text.h"
#include "ui/qt/OlePicture.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tool {

std::string HResultText(HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", unsigned(hr));
    return buf;
}

namespace {

std::string Colour(uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", c);
    return buf;
}

std::string PictureText(IUnknown* unk) {
    if (!unk)
        return "none";
    ComPtr<IPicture> picture;
    if (FAILED(unk->QueryInterface(uuidof<IPicture>(), picture.GetVoidAddress())))
        return "none";
    auto img = ui::PictureImage(picture.Get());
    if (!img || img->isNull())
        return "none";
    return "picture " + std::to_string(img->width()) + "x" + std::to_string(img->height());
}

bool ParseInt(const std::string& s, long long& v) {
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 0);
    return errno == 0 && end && *end == 0;
}

bool LoadPicture(const std::string& path, core::Variant& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": no se puede abrir el archivo";
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<BYTE> saved(8);
    const uint32_t tag = 0x746C, size = uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i)
        saved[i] = BYTE(tag >> (8 * i)), saved[4 + i] = BYTE(size >> (8 * i));
    saved.insert(saved.end(), bytes.begin(), bytes.end());
    ComPtr<IStream> stream = core::CreateMemoryStream(saved.data(), saved.size());
    ComPtr<IPersistStream> persist;
    HRESULT hr = CoCreateInstance(CLSID_StdPicture, nullptr, CLSCTX_INPROC_SERVER, uuidof<IPersistStream>(),
                                  persist.GetVoidAddress());
    if (SUCCEEDED(hr))
        hr = persist->Load(stream.Get());
    if (FAILED(hr)) {
        error = path + ": no es una imagen BMP válida (" + HResultText(hr) + ")";
        return false;
    }
    IPicture* picture = nullptr;
    persist->QueryInterface(uuidof<IPicture>(), reinterpret_cast<void**>(&picture));
    VariantClear(&out);
    out.vt = VT_UNKNOWN;
    out.punkVal = picture;
    return true;
}

} // namespace

std::string EntryText(ax::CControl& control, const ax::MapEntry& e) {
    if (e.kind == ax::EntryKind::Data) {
        int64_t v = e.read ? e.read(control) : 0;
        if (e.type == ax::VarType::Bool)
            return v ? "TRUE" : "FALSE";
        if (e.type == ax::VarType::Color)
            return Colour(uint32_t(v));
        return std::to_string(v);
    }
    core::Variant value;
    HRESULT hr = control.Invoke(e.dispid, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &value, nullptr, nullptr);
    if (FAILED(hr))
        return "?";
    switch (e.type) {
    case ax::VarType::String:
        return value.vt == VT_BSTR ? core::BstrToUtf8(value.bstrVal) : std::string();
    case ax::VarType::Color:
        return Colour(value.ulVal);
    case ax::VarType::Picture:
        return PictureText(value.vt == VT_UNKNOWN || value.vt == VT_DISPATCH ? value.punkVal : nullptr);
    default:
        return std::to_string(value.lVal);
    }
}

std::string PersistedProperties(ax::CControl& control) {
    std::string out = "_cx=" + std::to_string(control.m_cx) + "\n_cy=" + std::to_string(control.m_cy) + "\n";
    for (const auto& e : control.Description().map)
        out += e.name + "=" + EntryText(control, e) + "\n";
    return out;
}

bool ParseValue(const std::string& text, ax::VarType type, core::Variant& out, std::string& error) {
    VariantClear(&out);
    long long n = 0;
    switch (type) {
    case ax::VarType::Bool:
        if (text == "TRUE" || text == "-1" || text == "1" || text == "true")
            out.vt = VT_BOOL, out.boolVal = VARIANT_TRUE;
        else if (text == "FALSE" || text == "0" || text == "false")
            out.vt = VT_BOOL, out.boolVal = VARIANT_FALSE;
        else
            break;
        return true;
    case ax::VarType::Color: {
        unsigned r = 0, g = 0, b = 0;
        char tail = 0;
        if (std::sscanf(text.c_str(), "RGB(%u,%u,%u)%c", &r, &g, &b, &tail) == 4 && tail == ')' && r < 256 &&
            g < 256 && b < 256) {
            out.vt = VT_UI4, out.ulVal = r | g << 8 | b << 16;
            return true;
        }
        if (ParseInt(text, n) && n >= 0 && n <= 0xFFFFFFFFLL) {
            out.vt = VT_UI4, out.ulVal = ULONG(n);
            return true;
        }
        break;
    }
    case ax::VarType::String:
        out.vt = VT_BSTR;
        out.bstrVal = core::AllocBstrUtf8(text);
        return true;
    case ax::VarType::Picture:
        if (text == "none") {
            out.vt = VT_UNKNOWN, out.punkVal = nullptr;
            return true;
        }
        return LoadPicture(text, out, error);
    case ax::VarType::R4:
    case ax::VarType::R8: {
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        if (end && *end == 0 && !text.empty()) {
            out.vt = VT_R8, out.dblVal = d;
            return true;
        }
        break;
    }
    default:
        if (ParseInt(text, n)) {
            out.vt = VT_I8, out.llVal = n;
            return true;
        }
        break;
    }
    error = "valor no válido: " + text;
    return false;
}

bool PutByName(ax::CControl& control, const std::string& name, const std::string& value, std::string& error) {
    if (name == "_cx" || name == "_cy") {
        long long n = 0;
        if (!ParseInt(value, n) || n < 0 || n > 0xFFFFFFFFLL) {
            error = "valor no válido: " + value;
            return false;
        }
        (name == "_cx" ? control.m_cx : control.m_cy) = uint32_t(n);
        return true;
    }
    std::u16string wide = core::Utf8ToUtf16(name);
    LPOLESTR names[1] = {wide.data()};
    DISPID id = 0;
    if (FAILED(control.GetIDsOfNames(IID_NULL, names, 1, 0, &id))) {
        error = "propiedad desconocida: " + name;
        return false;
    }
    const ax::Member* m = control.Description().Find(id, ax::MemberKind::Put);
    if (!m) {
        error = "propiedad de solo lectura: " + name;
        return false;
    }
    core::Variant v;
    if (!ParseValue(value, m->type, v, error))
        return false;
    VARIANT arg = v;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&arg, &named, 1, 1};
    HRESULT hr = control.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
    if (FAILED(hr)) {
        error = name + ": " + HResultText(hr);
        return false;
    }
    return true;
}

} // namespace tool
