// The title preview's video renderer: takes the decoder's I420 pictures on the streaming thread,
// turns each into a QImage and hands it to a callback (which must be thread-safe). It follows the
// graph's clock, so a running preview plays at its own pace.
#pragma once

#include "mediagraph/BaseRenderer.h"

#include <QImage>

#include <functional>
#include <mutex>

class CDvdPreviewRenderer : public mg::CBaseRenderer {
public:
    using FrameSink = std::function<void(const QImage& frame, REFERENCE_TIME time)>;
    explicit CDvdPreviewRenderer(FrameSink sink);

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;

    // Detaches the callback (the window is going); later pictures are dropped.
    void Detach();

private:
    std::mutex lock_;
    FrameSink sink_;
    int width_ = 0;
    int height_ = 0;
};
