// What the WAV and MP3 handlers share: the filter library's writer for the audio and the File
// Render Filter that takes and discards the video; for a writer of few channels, the resampler
// that mixes the source down in front of it.
#pragma once

#include "handlers/TargetHandler.h"

class CAudioFileTargetHandler : public CTargetHandler {
public:
    HRESULT Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                    IPin** audioPin) override;
    HRESULT CompleteGraph() override;
    int GetAudioCodecCount() override { return 1; }
    int GetVideoCodecCount() override { return 0; }
    void GetVideoCodec(int, std::string&, GUID&) override {}

protected:
    explicit CAudioFileTargetHandler(const GUID& writerClsid);

private:
    GUID m_writerClsid;
    ComPtr<IBaseFilter> m_pWriter;
    // For a writer that takes fewer channels than a source may have: the resampler in front of
    // it from the start (the writer refuses the source's type), mixing down and setting the rate.
    ComPtr<IBaseFilter> m_pMixer;
};
