// The persistence helper base: class identifier and dirty flag for IPersistStreamInit objects.
#include "com/Persist.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

namespace {

constexpr CLSID CLSID_Note = MakeGuid("2B7E1516-28AE-4D2A-ABF7-158809CF4F3C");

// Keeps one 32-bit number.
class CNote : public core::ComObject<com::PersistStreamImpl<IPersistStreamInit>> {
public:
    CNote() { SetClassID(CLSID_Note); }
    void Set(DWORD v) {
        value_ = v;
        SetDirty(true);
    }
    STDMETHODIMP Load(IStream* s) override {
        ULONG got = 0;
        BYTE b[4];
        if (FAILED(s->Read(b, 4, &got)) || got != 4)
            return E_FAIL;
        value_ = DWORD(b[0]) | (DWORD(b[1]) << 8) | (DWORD(b[2]) << 16) | (DWORD(b[3]) << 24);
        SetDirty(false);
        return S_OK;
    }
    STDMETHODIMP Save(IStream* s, BOOL clearDirty) override {
        const BYTE b[4] = {BYTE(value_), BYTE(value_ >> 8), BYTE(value_ >> 16), BYTE(value_ >> 24)};
        HRESULT hr = s->Write(b, 4, nullptr);
        if (SUCCEEDED(hr) && clearDirty)
            SetDirty(false);
        return hr;
    }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override {
        size->QuadPart = 4;
        return S_OK;
    }
    STDMETHODIMP InitNew() override {
        value_ = 0;
        return S_OK;
    }
    DWORD value_ = 0;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid != IID_IPersist)
            return E_NOINTERFACE;
        *ppv = static_cast<IPersist*>(this);
        AddRef();
        return S_OK;
    }
};

TEST(PersistStreamImpl, DirtyUntilSavedAndRestoredFromTheStream) {
    auto note = core::MakeCom<CNote>();
    EXPECT_EQ(note->IsDirty(), S_FALSE);
    note->Set(0xCAFE);
    EXPECT_EQ(note->IsDirty(), S_OK);
    ComPtr<IStream> s = core::CreateMemoryStream();
    ASSERT_EQ(note->Save(s, TRUE), S_OK);
    EXPECT_EQ(note->IsDirty(), S_FALSE);

    auto copy = core::MakeCom<CNote>();
    LARGE_INTEGER zero{0};
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(copy->Load(s), S_OK);
    EXPECT_EQ(copy->value_, 0xCAFEu);

    ComPtr<IPersist> persist;
    ASSERT_EQ(copy.As(persist), S_OK);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Note);
}

} // namespace
