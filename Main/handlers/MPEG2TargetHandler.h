// MPEG-2 program streams (computer and DVD profiles) or, for the Blu-ray profiles, an MPEG-2
// elementary video stream (.mpv) beside a WAV file.
#pragma once

#include "handlers/TargetHandler.h"

class CMPEG2TargetHandler : public CTargetHandler {
public:
    CMPEG2TargetHandler();

    HRESULT Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                    IPin** audioPin) override;
    HRESULT CompleteGraph() override;
    std::string GetFileExtension() override { return "mpeg"; }
    std::string GetFormatName() override { return "MPEG-2"; }
    int GetAudioCodecCount() override { return 2; }
    void GetAudioCodec(int index, std::string& name, GUID& clsid) override;
    int GetVideoCodecCount() override { return 1; }
    void GetVideoCodec(int index, std::string& name, GUID& clsid) override;
    void GetAudioBitrates(std::vector<int>& rates) override;
    std::vector<std::string> GetOutputFiles(const std::string& outputPath) override;

    HRESULT ConfigureVideoEncoder();
    HRESULT ConfigureAudioEncoder();
    HRESULT ConfigureMultiplexer(IBaseFilter* multiplexer);
    void ReleaseFilters();

    // The MPEG audio bit-rate list and the index of the first entry at least kbps (13 if none).
    static const std::vector<int>& MpegAudioBitrates();
    static int MpegAudioBitrateIndex(int kbps);

private:
    ComPtr<IBaseFilter> m_pVideoEncoder;
    ComPtr<IBaseFilter> m_pAudioEncoder;
};

// The output path cut before its last "." (of the file name) followed by newExtension.
std::string ReplaceExtension(const std::string& path, const std::string& newExtension);
