// ComObject<Interfaces...>: base that implements IUnknown for a class exposing the listed
// interfaces, with an atomic reference count. QueryInterface answers IUnknown and each listed
// interface by its kIID; a class that also answers a base interface (IPersist under
// IPersistStream) lists that base too, or overrides QueryInterfaceExtra.
//
//   class CThing : public core::ComObject<IThing, IOther> { ... };
//   ComPtr<IThing> t = core::MakeCom<CThing>(args...);   // reference count 1, owned by t
#pragma once

#include "core/ComPtr.h"

#include <atomic>
#include <new>

namespace core {

// Objects alive in this module; DllCanUnloadNow answers S_OK only when it is zero.
std::atomic<long>& ModuleObjectCount();

template <typename... Interfaces> class ComObject : public Interfaces... {
public:
    ComObject() { ModuleObjectCount().fetch_add(1, std::memory_order_relaxed); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(static_cast<FirstInterface*>(this));
        } else if (!((riid == Interfaces::kIID ? (*ppv = static_cast<Interfaces*>(this), true) : false) || ...)) {
            if (FAILED(QueryInterfaceExtra(riid, ppv)) || !*ppv)
                return E_NOINTERFACE;
            return S_OK; // QueryInterfaceExtra has taken its own reference
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(refs_.fetch_add(1, std::memory_order_relaxed) + 1); }
    STDMETHODIMP_(ULONG) Release() override {
        long left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            OnFinalRelease();
            delete this;
        }
        return ULONG(left);
    }

    // The object's own IUnknown, for aggregation-free identity comparisons.
    IUnknown* GetUnknown() { return static_cast<IUnknown*>(static_cast<FirstInterface*>(this)); }

protected:
    virtual ~ComObject() { ModuleObjectCount().fetch_sub(1, std::memory_order_relaxed); }
    // Further interfaces (tear-offs, base interfaces not listed); must AddRef what it returns.
    virtual HRESULT QueryInterfaceExtra(REFIID, void**) { return E_NOINTERFACE; }
    // Called once, just before the object is deleted.
    virtual void OnFinalRelease() {}

private:
    template <typename F, typename...> struct First {
        using type = F;
    };
    using FirstInterface = typename First<Interfaces...>::type;
    std::atomic<long> refs_{0};
};

// Creates T with a reference count of one, owned by the returned pointer.
template <typename T, typename... Args> ComPtr<T> MakeCom(Args&&... args) {
    T* p = new (std::nothrow) T(std::forward<Args>(args)...);
    return ComPtr<T>(p);
}

} // namespace core
