// ax::CControl: the base of every control of the layer. From the class description it answers
// IDispatch (members by dispatch identifier, arguments coerced to the member's types),
// IPersistStreamInit (version, then the property map in order), connection points for the event
// interface and IPropertyNotifySink, IProvideClassInfo2, ISupportErrorInfo and
// ISpecifyPropertyPages, and IAxControl for its site. A derived class sets its defaults in its
// constructor and paints in OnDraw.
#pragma once

#include "activex/ClassDescription.h"
#include "activex/ControlInterfaces.h"
#include "com/ConnectionPoint.h"
#include "com/Persist.h"
#include "com/PropertyPages.h"
#include "core/ComObject.h"
#include "ui/qt/OlePicture.h"

#include <memory>
#include <vector>

namespace ax {

// Stream version written; every version up to it is read with the same layout.
constexpr uint32_t kStreamVersion = 0x0900;
// The stock property pages the map entries of colours and pictures name.
constexpr CLSID CLSID_StockColorPage = MakeGuid("7EBDAAE1-8120-11CF-899F-00AA00688B10");
constexpr CLSID CLSID_StockPicturePage = MakeGuid("7EBDAAE2-8120-11CF-899F-00AA00688B10");
constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_PICTURE = -523;

class CControl : public core::ComObject<IDispatch, IPersistStreamInit, IProvideClassInfo2, ISupportErrorInfo,
                                        ISpecifyPropertyPages, IAxControl>,
                 public IConnectionPointContainer {
    using Base = core::ComObject<IDispatch, IPersistStreamInit, IProvideClassInfo2, ISupportErrorInfo,
                                 ISpecifyPropertyPages, IAxControl>;

public:
    explicit CControl(const ClassDesc& desc);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return Base::QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT* argErr) override;

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override { return S_OK; }

    // IConnectionPointContainer (answered only by classes with an event interface)
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;
    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;
    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // IAxControl
    const ClassDesc& Description() const override { return m_desc; }
    void SetHost(ControlHost* host) override { m_host = host; }
    void SetSize(int width, int height) override;
    ui::Point Size() const override { return {m_width, m_height}; }
    void Draw(QPainter& painter) override;
    void FreezeEvents(bool freeze) override { m_freezeEvents = freeze; }
    void Mouse(const MouseEvent&) override {}
    void Wheel(int) override {}
    bool KeyDown(Key, unsigned) override { return false; }
    void Focus(bool) override {}
    bool WantsArrowKeys() const override { return false; }
    CursorShape Cursor(ui::Point) const override { return CursorShape::Arrow; }

    // The extent in HIMETRIC units (persisted first).
    uint32_t m_cx = 5080, m_cy = 5080;

    // Redraw requests that found no shown site (what the view sink was told).
    int ViewChangesWithoutSite() const { return m_viewChanges; }

    // The view-change path: the site updates the widget, else the view sink is told.
    void RequestRedraw();
    // Fires an event to every connected sink in connection order; the last failure or S_OK.
    HRESULT Fire(DISPID id, std::vector<core::Variant> args = {});
    // The stock property convention: ask the container, store, mark dirty, notify, react, redraw.
    // S_FALSE (and nothing stored) when the container refuses.
    HRESULT StockPut(DISPID id, const std::function<void()>& store);
    bool EventsFrozen() const { return m_freezeEvents; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    // Paints into the painter over the bounds (0, 0, width, height).
    virtual void OnDraw(QPainter& painter, const ui::Rect& bounds) = 0;
    // A stock property changed (the button refreshes its cached bitmap).
    virtual void OnStockChanged(DISPID) {}
    ControlHost* Host() const { return m_host; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    HRESULT LoadEntry(const MapEntry& e, class StreamReader& in);
    HRESULT SaveEntry(const MapEntry& e, class StreamWriter& out);
    HRESULT CallMember(const Member& m, std::vector<core::Variant>& args, VARIANT* result);
    HRESULT WritePicture(class StreamWriter& out, IUnknown* picture);

    const ClassDesc& m_desc;
    ControlHost* m_host = nullptr;
    int m_width = 0, m_height = 0;
    bool m_freezeEvents = false;
    bool m_dirty = false;
    int m_viewChanges = 0;
    IStream* m_saveStream = nullptr; // the stream a Save is writing (pictures save into it)
    // Pictures read by the last Load with the saved form they came with.
    std::vector<std::pair<ComPtr<IUnknown>, std::vector<BYTE>>> m_keptPictures;
    std::unique_ptr<com::ConnectionPointList> m_points;
};

// Coerces a variant to a type: numbers and booleans through VariantChangeType (a boolean holds
// -1 for TRUE), IDispatch as such, pictures as their IPicture in a VT_UNKNOWN (null for an
// empty variant).
HRESULT CoerceArg(const VARIANT& in, VarType type, core::Variant& out);
// A copy of a picture: saved through its IPersistStream into memory and loaded as a new object.
HRESULT CopyPicture(IPicture* picture, ComPtr<IPicture>& copy);

} // namespace ax
