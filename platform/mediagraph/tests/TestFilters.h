// Small filters for the media-graph tests: a synthetic push source of N video frames or audio
// blocks, a pass-through transform, and a counting renderer.
#pragma once

#include "mediagraph/MediaGraph.h"

#include <atomic>

namespace mgtest {

inline constexpr CLSID CLSID_TestSource = MakeGuid("6F1D0001-0000-4000-8000-000000000001");
inline constexpr CLSID CLSID_TestTransform = MakeGuid("6F1D0002-0000-4000-8000-000000000002");
inline constexpr CLSID CLSID_TestRenderer = MakeGuid("6F1D0003-0000-4000-8000-000000000003");

// A source whose pins each deliver `count` samples (0: endless) of `type`, 40 ms apart; with
// failAt >= 0 the pin fails with E_FAIL at that sample.
class CTestSource : public mg::CSource {
public:
    CTestSource();
    // Adds one output pin ("Video" or "Audio" by major type).
    void AddStream(const mg::CMediaType& type, long count, long failAt = -1);
};

class CTestTransform : public mg::CTransformFilter {
public:
    CTestTransform();
    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT CheckTransform(const mg::CMediaType& in, const mg::CMediaType& out) override;
    HRESULT GetMediaType(int position, mg::CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    std::atomic<long> dropEvery{0}; // S_FALSE for every n-th sample
    GUID outSubtype = GUID_NULL;    // when set, the output is the input retyped to this subtype
    std::atomic<long> seen{0};
};

// Accepts `major` (GUID_NULL: anything); counts samples and bytes.
class CTestRenderer : public mg::CBaseRenderer {
public:
    explicit CTestRenderer(const GUID& major = GUID_NULL, const GUID& sub = GUID_NULL);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    std::atomic<long> samples{0};
    std::atomic<long long> bytes{0};
    std::atomic<long> failAt{-1};
    GUID major_, sub_;
};

mg::CMediaType TestVideoType();
mg::CMediaType TestAudioType();

// The pin with identifier `id`, with a reference.
ComPtr<IPin> PinById(IBaseFilter* f, const char16_t* id);

} // namespace mgtest
