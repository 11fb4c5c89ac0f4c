// MPEG-4 family handler: files through the MP4 multiplexer (MP4 here; FLV, 3GP, QuickTime and
// M4A derive from it with their own tables and lists).
#pragma once

#include "handlers/TargetHandler.h"

class CMPEG4TargetHandler : public CTargetHandler {
public:
    CMPEG4TargetHandler();

    HRESULT Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                    IPin** audioPin) override;
    HRESULT CompleteGraph() override;
    std::string GetFileExtension() override { return "mp4"; }
    std::string GetFormatName() override { return "MPEG-4"; }
    int GetAudioCodecCount() override { return 1; }
    void GetAudioCodec(int index, std::string& name, GUID& clsid) override;
    int GetVideoCodecCount() override { return 2; }
    void GetVideoCodec(int index, std::string& name, GUID& clsid) override;
    // Stereo at most for the phone (3GPP), handheld-console and iPod/iPhone files.
    int GetMaxAudioChannels() override {
        return GetExtraValue(1) == 2 || GetExtraValue(2) == 2 || GetExtraValue(2) == 3 ? 2 : 0;
    }
    void GetAudioBitrates(std::vector<int>& rates) override;

    virtual HRESULT ConfigureMultiplexer(IBaseFilter* multiplexer);
    virtual HRESULT ConfigureVideoEncoder();
    virtual HRESULT ConfigureAudioEncoder();
    void ReleaseFilters();

    static const std::vector<int>& AacBitrates();
    // The first AAC list position whose value is at least kbps (27 if none).
    static int AacBitrateIndex(int kbps);

protected:
    // For the subclasses: no profiles of MP4's own.
    struct NoProfiles {};
    explicit CMPEG4TargetHandler(NoProfiles) {}
    // Video codec choices: index 0 AVC, 1 MPEG-4 Part 2 (count from GetVideoCodecCount).
    void GetFamilyVideoCodec(int index, std::string& name, GUID& clsid);

    ComPtr<IBaseFilter> m_pVideoEncoder;
    ComPtr<IBaseFilter> m_pAudioEncoder;
};
