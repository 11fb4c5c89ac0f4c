// The control base: dispatch by description, property streams, events and the host side.
#include "Control.h"

#include "activex/PropertyStream.h"
#include "com/Com.h"
#include "core/Text.h"

#include <QPainter>

#include <cstring>

namespace ax {

CControl::CControl(const ClassDesc& desc) : m_desc(desc) {
    if (desc.HasEvents()) {
        m_points = std::make_unique<com::ConnectionPointList>(static_cast<IConnectionPointContainer*>(this));
        m_points->Add(desc.eventIid);
        m_points->Add(uuidof<IPropertyNotifySink>());
    }
}

HRESULT CControl::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == m_desc.dualIid && m_desc.dualIid != IID_NULL) {
        *ppv = static_cast<IDispatch*>(this);
    } else if (riid == uuidof<IPersist>()) {
        *ppv = static_cast<IPersistStreamInit*>(this);
    } else if (riid == uuidof<IProvideClassInfo>()) {
        *ppv = static_cast<IProvideClassInfo2*>(this);
    } else if (riid == uuidof<IConnectionPointContainer>() && m_points) {
        *ppv = static_cast<IConnectionPointContainer*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// ---- IDispatch --------------------------------------------------------------------------------

HRESULT CControl::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT CControl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids)
        return E_POINTER;
    if (count == 0)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    const Member* m = names[0] ? m_desc.FindByName(names[0]) : nullptr;
    if (!m)
        return DISP_E_UNKNOWNNAME;
    ids[0] = m->id;
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT CoerceArg(const VARIANT& in, VarType type, core::Variant& out) {
    switch (type) {
    case VarType::Picture:
    case VarType::Dispatch:
    case VarType::Unknown: {
        VariantClear(&out);
        const bool empty = in.vt == VT_EMPTY || in.vt == VT_NULL ||
                           ((in.vt == VT_DISPATCH || in.vt == VT_UNKNOWN) && !in.punkVal);
        if (!empty && in.vt != VT_DISPATCH && in.vt != VT_UNKNOWN)
            return DISP_E_TYPEMISMATCH;
        if (type == VarType::Dispatch) {
            out.vt = VT_DISPATCH;
            out.pdispVal = nullptr;
            if (!empty && FAILED(in.punkVal->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&out.pdispVal))))
                return DISP_E_TYPEMISMATCH;
            return S_OK;
        }
        // Pictures travel as the picture object's IPicture (held in an IUnknown slot).
        out.vt = VT_UNKNOWN;
        out.punkVal = nullptr;
        if (empty)
            return S_OK;
        if (type == VarType::Unknown) {
            out.punkVal = in.punkVal;
            out.punkVal->AddRef();
            return S_OK;
        }
        IPicture* picture = nullptr;
        if (FAILED(in.punkVal->QueryInterface(uuidof<IPicture>(), reinterpret_cast<void**>(&picture))))
            return DISP_E_TYPEMISMATCH;
        out.punkVal = picture;
        return S_OK;
    }
    default: {
        HRESULT hr = VariantChangeType(&out, &in, 0, VariantTypeOf(type));
        if (FAILED(hr))
            return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    }
}

HRESULT CControl::CallMember(const Member& m, std::vector<core::Variant>& args, VARIANT* result) {
    if (!m.handler)
        return E_NOTIMPL;
    // The handler sees the coerced variants themselves (core::Variant adds no data members).
    static_assert(sizeof(core::Variant) == sizeof(VARIANT));
    std::span<VARIANT> view(static_cast<VARIANT*>(args.data()), args.size());
    return m.handler(*this, view, result);
}

HRESULT CControl::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                         UINT* argErr) {
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    DISPPARAMS none;
    DISPPARAMS& p = params ? *params : none;
    const Member* m = nullptr;
    if (flags & DISPATCH_PROPERTYPUTREF) {
        m = m_desc.Find(id, MemberKind::PutRef);
        if (!m)
            m = m_desc.Find(id, MemberKind::Put);
    } else if (flags & DISPATCH_PROPERTYPUT) {
        m = m_desc.Find(id, MemberKind::Put);
    } else {
        if (flags & DISPATCH_PROPERTYGET)
            m = m_desc.Find(id, MemberKind::Get);
        if (!m && (flags & DISPATCH_METHOD))
            m = m_desc.Find(id, MemberKind::Method);
    }
    if (!m)
        return DISP_E_MEMBERNOTFOUND;
    std::vector<Arg> types;
    if (m->kind == MemberKind::Put || m->kind == MemberKind::PutRef)
        types = {{"newVal", m->type}};
    else if (m->kind == MemberKind::Method)
        types = m->args;
    if (p.cArgs != types.size())
        return DISP_E_BADPARAMCOUNT;
    if (!types.empty() && !p.rgvarg)
        return E_POINTER;
    std::vector<core::Variant> args(types.size());
    for (UINT i = 0; i < types.size(); ++i) {
        const VARIANT& in = p.rgvarg[p.cArgs - 1 - i];
        HRESULT hr = CoerceArg(in, types[i].type, args[i]);
        if (FAILED(hr)) {
            if (argErr)
                *argErr = p.cArgs - 1 - i;
            return hr;
        }
    }
    if (result)
        VariantInit(result);
    core::Variant local;
    return CallMember(*m, args, m->kind == MemberKind::Get ? (result ? result : &local) : result);
}

// ---- persistence ------------------------------------------------------------------------------

HRESULT CControl::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = m_desc.clsid;
    return S_OK;
}

namespace {

int64_t SignExtend(uint64_t raw, int width, bool isUnsigned) {
    switch (width) {
    case 2:
        return isUnsigned ? int64_t(uint16_t(raw)) : int64_t(int16_t(uint16_t(raw)));
    case 4:
        return isUnsigned ? int64_t(uint32_t(raw)) : int64_t(int32_t(uint32_t(raw)));
    default:
        return int64_t(raw);
    }
}

// Reads a picture entry: the class identifier, then the object's saved form. The standard
// picture's form (tag, byte count, bitmap file) is read whole first, so that a count beyond the
// stream is refused before anything is allocated, and so that its bytes can be written back as
// they came.
HRESULT ReadPicture(StreamReader& in, core::Variant& value, std::vector<BYTE>& savedForm) {
    GUID clsid{};
    HRESULT hr = in.Bytes(&clsid, sizeof clsid);
    if (FAILED(hr))
        return hr;
    value.vt = VT_UNKNOWN;
    value.punkVal = nullptr;
    savedForm.clear();
    if (clsid == GUID{})
        return S_OK;
    ComPtr<IStream> source(in.Stream());
    if (clsid == CLSID_StdPicture) {
        uint8_t head[8];
        if (FAILED(hr = in.Bytes(head, sizeof head)))
            return hr;
        uint32_t size = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 | uint32_t(head[7]) << 24;
        if (uint64_t(size) > in.Remaining())
            return E_FAIL;
        savedForm.assign(head, head + sizeof head);
        savedForm.resize(sizeof head + size);
        if (FAILED(hr = in.Bytes(savedForm.data() + sizeof head, size)))
            return hr;
        source = core::CreateMemoryStream(savedForm.data(), savedForm.size());
    }
    ComPtr<IPersistStream> persist;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<IPersistStream>(), persist.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    hr = persist->Load(source.Get());
    if (FAILED(hr))
        return hr;
    IPicture* picture = nullptr;
    hr = persist->QueryInterface(uuidof<IPicture>(), reinterpret_cast<void**>(&picture));
    value.punkVal = picture;
    return FAILED(hr) ? hr : S_OK;
}

} // namespace

HRESULT CControl::LoadEntry(const MapEntry& e, StreamReader& in) {
    if (e.kind == EntryKind::Data) {
        uint64_t raw = 0;
        HRESULT hr = E_FAIL;
        if (e.width == 2) {
            uint16_t v = 0;
            hr = in.U16(v);
            raw = v;
        } else if (e.width == 4) {
            uint32_t v = 0;
            hr = in.U32(v);
            raw = v;
        } else if (e.width == 8) {
            hr = in.U64(raw);
        }
        if (FAILED(hr))
            return hr;
        int64_t v = SignExtend(raw, e.width, e.type == VarType::UI4 || e.type == VarType::Color);
        if (e.type == VarType::Bool)
            v = v != 0 ? 1 : 0;
        if (e.narrow16)
            v = v < -32768 ? -32768 : (v > 32767 ? 32767 : v);
        if (e.write)
            e.write(*this, v);
        return S_OK;
    }
    uint16_t vt = 0;
    HRESULT hr = in.U16(vt);
    if (FAILED(hr))
        return hr;
    core::Variant value;
    switch (e.type) {
    case VarType::String: {
        if (vt != VT_BSTR)
            return E_FAIL;
        uint32_t count = 0;
        if (FAILED(hr = in.U32(count)))
            return hr;
        if (count < 2 || count % 2 != 0 || count > in.Remaining())
            return E_FAIL;
        std::u16string text(count / 2, u'\0');
        if (FAILED(hr = in.Bytes(text.data(), count)))
            return hr;
        std::size_t end = text.find(u'\0');
        text.resize(end == std::u16string::npos ? text.size() - 1 : end);
        value.vt = VT_BSTR;
        value.bstrVal = core::AllocBstr(text);
        break;
    }
    case VarType::Picture:
    case VarType::Dispatch:
        if (vt != VT_DISPATCH && vt != VT_UNKNOWN)
            return E_FAIL;
        {
            std::vector<BYTE> savedForm;
            if (FAILED(hr = ReadPicture(in, value, savedForm)))
                return hr;
            if (value.punkVal && !savedForm.empty())
                m_keptPictures.push_back({ComPtr<IUnknown>(value.punkVal), std::move(savedForm)});
        }
        break;
    case VarType::Color:
    case VarType::I4:
    case VarType::UI4: {
        bool ok = vt == VariantTypeOf(e.type) || (e.type == VarType::Color && vt == VT_I4);
        if (!ok)
            return E_FAIL;
        uint32_t v = 0;
        if (FAILED(hr = in.U32(v)))
            return hr;
        value.vt = VariantTypeOf(e.type);
        value.ulVal = v;
        break;
    }
    default:
        return E_FAIL;
    }
    VARIANT arg = value;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = &arg;
    params.cArgs = 1;
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
    WORD flags = (e.type == VarType::Picture && m_desc.Find(e.dispid, MemberKind::PutRef)) ? DISPATCH_PROPERTYPUTREF
                                                                                           : DISPATCH_PROPERTYPUT;
    hr = Invoke(e.dispid, IID_NULL, 0, flags, &params, nullptr, nullptr, nullptr);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CControl::SaveEntry(const MapEntry& e, StreamWriter& out) {
    if (e.kind == EntryKind::Data) {
        int64_t v = e.read ? e.read(*this) : 0;
        if (e.type == VarType::Bool)
            v = v ? -1 : 0;
        if (e.width == 2)
            return out.U16(uint16_t(v));
        if (e.width == 4)
            return out.U32(uint32_t(v));
        return out.U64(uint64_t(v));
    }
    core::Variant value;
    HRESULT hr = Invoke(e.dispid, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &value, nullptr, nullptr);
    if (FAILED(hr))
        return hr;
    const VARTYPE vt = VariantTypeOf(e.type);
    if (FAILED(hr = out.U16(vt)))
        return hr;
    switch (e.type) {
    case VarType::String: {
        std::u16string text = value.vt == VT_BSTR ? core::BstrToU16(value.bstrVal) : std::u16string();
        text.push_back(u'\0');
        uint32_t count = uint32_t(text.size() * 2);
        if (FAILED(hr = out.U32(count)))
            return hr;
        std::vector<uint8_t> bytes;
        for (char16_t c : text)
            bytes.push_back(uint8_t(c)), bytes.push_back(uint8_t(c >> 8));
        return out.Bytes(bytes.data(), count);
    }
    case VarType::Picture:
    case VarType::Dispatch: {
        IUnknown* d = value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN ? value.punkVal : nullptr;
        return WritePicture(out, d);
    }
    default:
        return out.U32(value.ulVal);
    }
}

HRESULT CControl::WritePicture(StreamWriter& out, IUnknown* picture) {
    if (!picture) {
        GUID zero{};
        return out.Bytes(&zero, sizeof zero);
    }
    ComPtr<IPersistStream> persist;
    HRESULT hr = picture->QueryInterface(uuidof<IPersistStream>(), persist.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    CLSID clsid{};
    if (FAILED(hr = persist->GetClassID(&clsid)) || FAILED(hr = out.Bytes(&clsid, sizeof clsid)))
        return hr;
    // A picture loaded from a stream and kept since goes back with the bytes it came with (the
    // stored object is replaced, never changed, by the puts).
    ComPtr<IUnknown> identity;
    picture->QueryInterface(IID_IUnknown, identity.GetVoidAddress());
    for (const auto& [kept, bytes] : m_keptPictures) {
        ComPtr<IUnknown> keptIdentity;
        kept->QueryInterface(IID_IUnknown, keptIdentity.GetVoidAddress());
        if (keptIdentity.Get() == identity.Get())
            return out.Bytes(bytes.data(), ULONG(bytes.size()));
    }
    return persist->Save(m_saveStream, TRUE);
}

HRESULT CControl::Load(IStream* stream) {
    if (!stream)
        return E_POINTER;
    StreamReader in(stream);
    uint32_t version = 0;
    HRESULT hr = in.U32(version);
    if (FAILED(hr))
        return hr;
    if (version > kStreamVersion)
        return E_FAIL;
    m_keptPictures.clear();
    uint32_t cx = 0, cy = 0;
    if (FAILED(hr = in.U32(cx)))
        return hr;
    m_cx = cx;
    if (FAILED(hr = in.U32(cy)))
        return hr;
    m_cy = cy;
    for (const auto& e : m_desc.map)
        if (FAILED(hr = LoadEntry(e, in)))
            return hr;
    m_dirty = false;
    return S_OK;
}

HRESULT CControl::Save(IStream* stream, BOOL clearDirty) {
    if (!stream)
        return E_POINTER;
    StreamWriter out(stream);
    m_saveStream = stream;
    HRESULT hr = out.U32(kStreamVersion);
    if (SUCCEEDED(hr))
        hr = out.U32(m_cx);
    if (SUCCEEDED(hr))
        hr = out.U32(m_cy);
    for (const auto& e : m_desc.map)
        if (SUCCEEDED(hr))
            hr = SaveEntry(e, out);
    m_saveStream = nullptr;
    if (SUCCEEDED(hr) && clearDirty)
        m_dirty = false;
    return hr;
}

HRESULT CControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size)
        return E_POINTER;
    ComPtr<IStream> memory = core::CreateMemoryStream();
    bool dirty = m_dirty;
    HRESULT hr = Save(memory.Get(), FALSE);
    m_dirty = dirty;
    if (FAILED(hr))
        return hr;
    size->QuadPart = core::StreamContents(memory.Get()).size();
    return S_OK;
}

// ---- events -----------------------------------------------------------------------------------

HRESULT CControl::EnumConnectionPoints(IEnumConnectionPoints** out) {
    if (!m_points)
        return E_NOTIMPL;
    return m_points->EnumConnectionPoints(out);
}

HRESULT CControl::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    if (!m_points) {
        if (out)
            *out = nullptr;
        return CONNECT_E_NOCONNECTION;
    }
    return m_points->FindConnectionPoint(iid, out);
}

HRESULT CControl::Fire(DISPID id, std::vector<core::Variant> args) {
    if (!m_points)
        return S_OK;
    com::CConnectionPoint* point = m_points->Find(m_desc.eventIid);
    if (!point)
        return S_OK;
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(*it); // shallow: the originals stay owned by `args`
    HRESULT result = S_OK;
    for (const auto& sink : point->Sinks()) {
        ComPtr<IDispatch> d;
        if (!sink || FAILED(sink->QueryInterface(uuidof<IDispatch>(), d.GetVoidAddress())))
            continue;
        DISPPARAMS params;
        params.rgvarg = reversed.empty() ? nullptr : reversed.data();
        params.cArgs = UINT(reversed.size());
        HRESULT hr = d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        if (FAILED(hr))
            result = hr;
    }
    for (auto& v : reversed)
        v.vt = VT_EMPTY; // never freed here
    return result;
}

HRESULT CControl::StockPut(DISPID id, const std::function<void()>& store) {
    std::vector<ComPtr<IPropertyNotifySink>> sinks;
    if (m_points) {
        if (com::CConnectionPoint* p = m_points->Find(uuidof<IPropertyNotifySink>())) {
            for (const auto& s : p->Sinks()) {
                ComPtr<IPropertyNotifySink> n;
                if (s && SUCCEEDED(s->QueryInterface(uuidof<IPropertyNotifySink>(), n.GetVoidAddress())))
                    sinks.push_back(n);
            }
        }
    }
    if (!m_freezeEvents)
        for (const auto& n : sinks)
            if (n->OnRequestEdit(id) == S_FALSE)
                return S_FALSE;
    store();
    m_dirty = true;
    if (!m_freezeEvents)
        for (const auto& n : sinks)
            n->OnChanged(id);
    OnStockChanged(id);
    RequestRedraw();
    return S_OK;
}

// ---- class information ------------------------------------------------------------------------

HRESULT CControl::GetClassInfo(ITypeInfo** info) {
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return E_NOTIMPL; // no type information objects on this platform (see controls-tool typelib)
}

HRESULT CControl::GetGUID(DWORD kind, GUID* guid) {
    if (!guid)
        return E_POINTER;
    *guid = GUID{};
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID)
        return E_INVALIDARG;
    if (!m_desc.HasEvents())
        return E_FAIL;
    *guid = m_desc.eventIid;
    return S_OK;
}

HRESULT CControl::InterfaceSupportsErrorInfo(REFIID riid) {
    return riid == m_desc.dualIid ? S_OK : S_FALSE;
}

HRESULT CControl::GetPages(CAUUID* pages) {
    if (!pages)
        return E_POINTER;
    std::vector<CLSID> list = m_desc.Pages();
    pages->cElems = ULONG(list.size());
    pages->pElems = nullptr;
    if (list.empty())
        return S_OK;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * list.size()));
    if (!pages->pElems) {
        pages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    std::memcpy(pages->pElems, list.data(), sizeof(GUID) * list.size());
    return S_OK;
}

// ---- host side --------------------------------------------------------------------------------

void CControl::SetSize(int width, int height) {
    m_width = width < 0 ? 0 : width;
    m_height = height < 0 ? 0 : height;
    m_cx = uint32_t((int64_t(m_width) * 2540 + 48) / 96);
    m_cy = uint32_t((int64_t(m_height) * 2540 + 48) / 96);
}

void CControl::Draw(QPainter& painter) {
    OnDraw(painter, ui::Rect{0, 0, m_width, m_height});
}

void CControl::RequestRedraw() {
    if (m_host)
        m_host->InvalidateControl();
    else
        ++m_viewChanges;
}

// ---- pictures ---------------------------------------------------------------------------------

HRESULT CopyPicture(IPicture* picture, ComPtr<IPicture>& copy) {
    copy = nullptr;
    if (!picture)
        return S_OK;
    ComPtr<IPersistStream> persist;
    HRESULT hr = picture->QueryInterface(uuidof<IPersistStream>(), persist.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    CLSID clsid{};
    if (FAILED(hr = persist->GetClassID(&clsid)))
        return hr;
    ComPtr<IStream> memory = core::CreateMemoryStream();
    if (FAILED(hr = persist->Save(memory.Get(), FALSE)))
        return hr;
    memory->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    ComPtr<IPersistStream> fresh;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<IPersistStream>(), fresh.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = fresh->Load(memory.Get())))
        return hr;
    return fresh->QueryInterface(uuidof<IPicture>(), copy.GetVoidAddress());
}

} // namespace ax
