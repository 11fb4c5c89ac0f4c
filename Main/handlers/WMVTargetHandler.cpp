// WMV handler: three quality profiles; only the current size reaches the output.
#include "handlers/WMVTargetHandler.h"

#include "handlers/CodecIds.h"
#include "handlers/WmvProfileTemplate.h"

#include "engine/GraphHelpers.h"
#include "engine/StringTable.h"

#include "WindowsMedia.h"
#include "core/Text.h"
#include "mediagraph/GraphInterfaces.h"

#include <cstring>

namespace {

std::vector<BYTE> GuidBytes(const GUID& g) {
    std::vector<BYTE> out(sizeof g);
    std::memcpy(out.data(), &g, sizeof g);
    return out;
}

} // namespace

CWMVTargetHandler::CWMVTargetHandler() {
    AddProfile(10072, {GUID_NULL, 1, 320, 240, 0, 0}, {},
               GuidBytes(MakeGuid("3510A862-5850-4886-835F-D78EC6A64042")));
    AddProfile(10071, {GUID_NULL, 1, 640, 480, 0, 0}, {},
               GuidBytes(MakeGuid("0F10D9D3-3B04-4FB0-A3D3-88D4AC854ACC")));
    AddProfile(10070, {GUID_NULL, 1, 720, 576, 0, 0}, {},
               GuidBytes(MakeGuid("048439BA-309C-440E-9CB4-3DCCA3756423")));
    SelectProfile(0);
}

void CWMVTargetHandler::GetAudioCodec(int, std::string& name, GUID& clsid) {
    name = LoadStringText(10073);
    clsid = GUID_NULL;
}

void CWMVTargetHandler::GetVideoCodec(int, std::string& name, GUID& clsid) {
    name = LoadStringText(10074);
    clsid = GUID_NULL;
}

HRESULT CWMVTargetHandler::Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                                   IPin** audioPin) {
    if (!graph || !videoPin || !audioPin)
        return E_POINTER;
    ComPtr<IWMProfileManager> manager;
    HRESULT hr = WMCreateProfileManager(&manager);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> writer;
    if (FAILED(hr = CreateFilter(CLSID_AsfWriter, writer)))
        return hr;
    if (FAILED(hr = SetSinkFileName(writer, outputPath)) || FAILED(hr = graph->AddFilter(writer, nullptr)))
        return hr;
    ComPtr<IPin> vin;
    ComPtr<IPin> ain;
    if (FAILED(hr = GetPinByName(writer, u"Video Input 01", vin)) ||
        FAILED(hr = GetPinByName(writer, u"Audio Input 01", ain)))
        return hr;
    // The template is plain 8-bit text of the ASCII range.
    const std::u16string profileText = core::Utf8ToUtf16(MakeWmvProfileText(m_video.width, m_video.height));
    auto config = writer.As<IConfigAsfWriter>();
    if (!config)
        return E_FAIL;
    ComPtr<IWMProfile> profile;
    if (FAILED(hr = manager->LoadProfileByData(profileText.c_str(), &profile)) ||
        FAILED(hr = config->ConfigureFilterUsingProfile(profile)))
        return hr;
    *videoPin = vin.Detach();
    *audioPin = ain.Detach();
    return S_OK;
}
