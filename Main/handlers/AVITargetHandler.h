// AVI files with the DivX encoder and AAC, or DV video with linear PCM through the resampler.
#pragma once

#include "handlers/TargetHandler.h"

class CAVITargetHandler : public CTargetHandler {
public:
    CAVITargetHandler();

    HRESULT GetMissingComponent(std::string& message, std::string& link) override;
    HRESULT Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                    IPin** audioPin) override;
    HRESULT CompleteGraph() override;
    std::string GetFileExtension() override { return "avi"; }
    std::string GetFormatName() override { return "AVI - Audio Video Interleaved"; }
    int GetAudioCodecCount() override { return 1; }
    void GetAudioCodec(int index, std::string& name, GUID& clsid) override;
    int GetVideoCodecCount() override { return 1; }
    void GetVideoCodec(int index, std::string& name, GUID& clsid) override;
    void GetResolutions(std::vector<Resolution>& sizes) override;
    void GetVideoBitrateRange(int& minimum, int& maximum) override;
    void GetFrameRates(std::vector<int>&) override {}
    void GetSampleRates(std::vector<int>&) override {}

    // The DivX vendor's download address shown with the missing-encoder message.
    static std::string DivxDownloadLink();

private:
    bool IsDivx() const { return GetExtraValue(0) == 1; }
    void ReleasePins();

    ComPtr<IPin> m_pVideoOut;
    ComPtr<IPin> m_pAudioOut;
    ComPtr<IPin> m_pAudioIn;
    ComPtr<IPin> m_pVideoIn;
};
