// CNullRenderer: a renderer that drops its samples.
#include "NullRenderer.h"

namespace stock {

CNullRenderer::CNullRenderer(bool audioOnly)
    : CBaseRenderer(audioOnly ? u"Null Audio Renderer" : u"Null Renderer", audioOnly ? CLSID_NullAudioRenderer : CLSID_NullRenderer,
                    u"In", u"In"),
      audioOnly_(audioOnly) {}

HRESULT CNullRenderer::CheckMediaType(const mg::CMediaType& mt) {
    return !audioOnly_ || mt.majortype == MEDIATYPE_Audio ? S_OK : S_FALSE;
}

HRESULT CNullRenderer::DoRenderSample(IMediaSample*) {
    samples_.fetch_add(1, std::memory_order_relaxed);
    return S_OK;
}

HRESULT CNullRenderer::OnStartStreaming() {
    samples_.store(0);
    return S_OK;
}

} // namespace stock
