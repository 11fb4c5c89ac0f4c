// Title preview renderer.
#include "DvdPreviewRenderer.h"

#include "mediagraph/Errors.h"
#include "mediagraph/Uuids.h"

#include <algorithm>

namespace {
constexpr CLSID kClsidDvdPreviewRenderer = MakeGuid("5E2F6C3A-8B14-4D7E-9A05-C3F1E27B6D48");

std::uint8_t Clamp(int v) {
    return std::uint8_t(std::clamp(v, 0, 255));
}
} // namespace

CDvdPreviewRenderer::CDvdPreviewRenderer(FrameSink sink)
    : mg::CBaseRenderer(u"DVD Preview Renderer", kClsidDvdPreviewRenderer), sink_(std::move(sink)) {}

HRESULT CDvdPreviewRenderer::CheckMediaType(const mg::CMediaType& mt) {
    LONG w = 0, h = 0;
    if (mt.majortype != MEDIATYPE_Video || mt.subtype != MEDIASUBTYPE_I420 || !mt.GetVideoSize(&w, &h) || w <= 0 ||
        h == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CDvdPreviewRenderer::SetMediaType(const mg::CMediaType& mt) {
    LONG w = 0, h = 0;
    mt.GetVideoSize(&w, &h);
    width_ = int(w);
    height_ = int(h < 0 ? -h : h);
    return S_OK;
}

HRESULT CDvdPreviewRenderer::DoRenderSample(IMediaSample* sample) {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || width_ <= 0 || height_ <= 0)
        return S_OK;
    const std::size_t luma = std::size_t(width_) * std::size_t(height_);
    const int cw = (width_ + 1) / 2, ch = (height_ + 1) / 2;
    if (std::size_t(sample->GetActualDataLength()) < luma + 2 * std::size_t(cw) * std::size_t(ch))
        return S_OK;
    const BYTE* yp = data;
    const BYTE* up = data + luma;
    const BYTE* vp = up + std::size_t(cw) * std::size_t(ch);
    QImage image(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            const int c = (yp[std::size_t(y) * width_ + x] - 16) * 298;
            const int d = up[std::size_t(y / 2) * cw + x / 2] - 128;
            const int e = vp[std::size_t(y / 2) * cw + x / 2] - 128;
            row[x] = qRgb(Clamp((c + 409 * e + 128) >> 8), Clamp((c - 100 * d - 208 * e + 128) >> 8),
                          Clamp((c + 516 * d + 128) >> 8));
        }
    }
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    std::lock_guard guard(lock_);
    if (sink_)
        sink_(image, start);
    return S_OK;
}

void CDvdPreviewRenderer::Detach() {
    std::lock_guard guard(lock_);
    sink_ = nullptr;
}
