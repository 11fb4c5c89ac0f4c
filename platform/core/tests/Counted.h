// A COM object for tests that tells its reference count and whether it has been destroyed,
// answering IUnknown and a stand-in IDispatch (deriving from IUnknown alone, as the COM layer's).
#pragma once

#include "core/ComObject.h"

struct IDispatch : IUnknown {
    static constexpr IID kIID = MakeGuid("00020400-0000-0000-C000-000000000046");
};

namespace testobj {

class CCounted : public core::ComObject<IDispatch> {
public:
    explicit CCounted(bool* destroyed) : destroyed_(destroyed) {}
    ~CCounted() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

inline ULONG RefCount(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

} // namespace testobj
