// Windows Media files through the ASF writer configured from the profile template.
#pragma once

#include "handlers/TargetHandler.h"

class CWMVTargetHandler : public CTargetHandler {
public:
    CWMVTargetHandler();

    HRESULT Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                    IPin** audioPin) override;
    HRESULT CompleteGraph() override { return S_OK; }
    std::string GetFileExtension() override { return "wmv"; }
    std::string GetFormatName() override { return "Windows Media Video (WMV)"; }
    int GetAudioCodecCount() override { return 1; }
    void GetAudioCodec(int index, std::string& name, GUID& clsid) override;
    int GetVideoCodecCount() override { return 1; }
    void GetVideoCodec(int index, std::string& name, GUID& clsid) override;
};
