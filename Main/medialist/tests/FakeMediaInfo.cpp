// The tests' media-information object.
#include "FakeMediaInfo.h"

#include "core/Automation.h"
#include "core/ComObject.h"

#include <cstring>

namespace medialist::test {

namespace {

void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = std::uint8_t(x >> (8 * i));
}

class FakeInfo : public core::ComObject<IMediaInfo> {
public:
    explicit FakeInfo(std::shared_ptr<FakeAnswers> a) : a_(std::move(a)) {}
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, ULONG, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, ULONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(LONG, REFIID, ULONG, WORD, void*, VARIANT*, void*, UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP Open(BSTR) override {
        a_->opened++;
        std::unique_lock lock(a_->mutex);
        a_->changed.wait(lock, [&] { return !a_->hold; });
        return a_->open;
    }
    STDMETHODIMP GetDuration(double* s) override {
        *s = a_->duration;
        return S_OK;
    }
    STDMETHODIMP GetVideoSize(SHORT* w, SHORT* h) override {
        *w = a_->width;
        *h = a_->height;
        return S_OK;
    }
    STDMETHODIMP GetThumbnail(double, LONG w, LONG h, SAFEARRAY** out) override {
        if (FAILED(a_->thumbnail))
            return a_->thumbnail;
        std::vector<std::uint8_t> bits = a_->bitmap.empty() ? SolidBitmap(int(w), int(h), 128, 128, 128) : a_->bitmap;
        *out = SafeArrayCreateVector(VT_UI1, 0, ULONG(bits.size()));
        void* data = nullptr;
        SafeArrayAccessData(*out, &data);
        std::memcpy(data, bits.data(), bits.size());
        SafeArrayUnaccessData(*out);
        return S_OK;
    }
    STDMETHODIMP HasStreams(VARIANT_BOOL* v, VARIANT_BOOL* au) override {
        *v = a_->video ? VARIANT_TRUE : VARIANT_FALSE;
        *au = a_->audio ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    STDMETHODIMP GetAudioFormat(LONG* r, SHORT* c, SHORT* b) override {
        *r = a_->rate;
        *c = a_->channels;
        *b = a_->bits;
        return S_OK;
    }
    STDMETHODIMP GetFrameRate(double* f) override {
        *f = 25;
        return S_OK;
    }

private:
    std::shared_ptr<FakeAnswers> a_;
};

} // namespace

void FakeAnswers::Release() {
    {
        std::lock_guard lock(mutex);
        hold = false;
    }
    changed.notify_all();
}

MediaInfoFactory FakeFactory(std::shared_ptr<FakeAnswers> answers) {
    return [answers](ComPtr<IMediaInfo>* out) {
        answers->created++;
        ComPtr<FakeInfo> made = core::MakeCom<FakeInfo>(answers);
        *out = ComPtr<IMediaInfo>(static_cast<IMediaInfo*>(made.Get()));
        return S_OK;
    };
}

std::vector<std::uint8_t> SolidBitmap(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const std::size_t stride = std::size_t((width * 24 + 31) / 32 * 4);
    std::vector<std::uint8_t> v(40 + stride * std::size_t(height), 0);
    Put32(v, 0, 40);
    Put32(v, 4, std::uint32_t(width));
    Put32(v, 8, std::uint32_t(height));
    v[12] = 1;
    v[14] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = v.data() + 40 + std::size_t(y) * stride + std::size_t(x) * 3;
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return v;
}

} // namespace medialist::test
