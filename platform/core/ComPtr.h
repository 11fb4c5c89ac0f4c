// ComPtr<T>: owning smart pointer over a reference-counted COM interface.
#pragma once

#include "core/Unknown.h"

#include <type_traits>
#include <utility>

template <typename T> class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Takes a new reference on p.
    ComPtr(T* p) noexcept : p_(p) {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& o) noexcept : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U> ComPtr(const ComPtr<U>& o) noexcept : ComPtr(static_cast<T*>(o.Get())) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& o) noexcept {
        ComPtr(o).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept {
        ComPtr(std::move(o)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(T* p) noexcept {
        ComPtr(p).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    // Adopts a reference the caller already owns (no AddRef).
    static ComPtr Attach(T* p) noexcept {
        ComPtr r;
        r.p_ = p;
        return r;
    }
    // Gives up ownership without Release.
    T* Detach() noexcept { return std::exchange(p_, nullptr); }
    void Reset() noexcept {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    void Swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }

    T* Get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    operator T*() const noexcept { return p_; }

    // For out-parameters: releases the current object and returns the slot to fill.
    T** operator&() noexcept {
        Reset();
        return &p_;
    }
    T** GetAddressOf() noexcept {
        Reset();
        return &p_;
    }
    void** GetVoidAddress() noexcept { return reinterpret_cast<void**>(GetAddressOf()); }

    // QueryInterface for another interface type.
    template <typename U> HRESULT As(ComPtr<U>& out) const {
        if (!p_)
            return E_POINTER;
        return p_->QueryInterface(uuidof<U>(), out.GetVoidAddress());
    }
    template <typename U> ComPtr<U> As() const {
        ComPtr<U> out;
        As(out);
        return out;
    }
    HRESULT CopyTo(T** out) const {
        if (!out)
            return E_POINTER;
        *out = p_;
        if (p_)
            p_->AddRef();
        return S_OK;
    }

private:
    T* p_ = nullptr;
};

// For `CoCreateInstance(clsid, nullptr, ctx, IID_PPV_ARGS(&ptr))`-style calls.
template <typename T> void** IID_PPV_ARGS_Helper(T** pp) { return reinterpret_cast<void**>(pp); }
#define IID_PPV_ARGS(pp) uuidof<std::remove_pointer_t<std::remove_reference_t<decltype(*(pp))>>>(), IID_PPV_ARGS_Helper(pp)
