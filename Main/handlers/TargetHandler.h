// CTargetHandler: the writer side of a transfer for one output format: its profiles, the current
// settings, the option lists of the settings dialog and the two graph steps (Prepare adds the
// encoders and hands out their input pins; CompleteGraph adds converters, multiplexer and writer).
//
// Handlers are used on the user-interface thread only, one transfer at a time, while the graph is
// stopped. A handler owns its profiles; it holds a reference to the graph and the filters it made
// from Prepare to the end of a successful CompleteGraph.
#pragma once

#include "handlers/TargetProfile.h"

#include "core/ComPtr.h"
#include "core/HResult.h"

#include "mediagraph/FilterInterfaces.h"
#include "mediagraph/GraphInterfaces.h"

#include <memory>
#include <string>
#include <vector>

struct Resolution {
    LONG width;
    LONG height;
    bool operator==(const Resolution&) const = default;
};

class CTargetHandler {
public:
    CTargetHandler() = default;
    virtual ~CTargetHandler();
    CTargetHandler(const CTargetHandler&) = delete;
    CTargetHandler& operator=(const CTargetHandler&) = delete;

    virtual HRESULT GetMissingComponent(std::string& /*message*/, std::string& /*link*/) { return S_OK; }
    virtual HRESULT Prepare(const std::string& outputPath, IGraphBuilder* graph, IPin** videoPin,
                            IPin** audioPin) = 0;
    virtual HRESULT CompleteGraph() = 0;
    virtual std::string GetFileExtension() = 0;
    virtual std::string GetFormatName() = 0;
    virtual int GetAudioCodecCount() = 0;
    virtual void GetAudioCodec(int index, std::string& name, GUID& clsid) = 0;
    virtual int GetVideoCodecCount() = 0;
    virtual void GetVideoCodec(int index, std::string& name, GUID& clsid) = 0;
    virtual void GetResolutions(std::vector<Resolution>& sizes);
    virtual void GetVideoBitrateRange(int& minimum, int& maximum);
    virtual void GetAudioBitrates(std::vector<int>& rates);
    virtual void GetFrameRates(std::vector<int>& rates);
    virtual void GetSampleRates(std::vector<int>& rates);
    // Every file a transfer to outputPath writes (outputPath itself unless the format writes
    // other files instead or beside it).
    virtual std::vector<std::string> GetOutputFiles(const std::string& outputPath) { return {outputPath}; }

    void SelectProfile(int index);
    int GetCurrentProfile() const { return m_nProfile; }
    int GetProfileCount() const { return int(m_profiles.size()); }
    const CTargetProfile& GetProfile(int index) const { return *m_profiles.at(index); }
    void GetProfileNames(std::vector<std::string>& names) const;
    // The n-th 32-bit extra value of the current profile (0 when the block is shorter).
    LONG GetExtraValue(int n) const;
    const std::vector<BYTE>& GetExtra() const { return m_extra; }

    // The most audio channels the format takes (0: any); a source with more is mixed down.
    virtual int GetMaxAudioChannels() { return 0; }
    // Exactly this many audio channels in the output (0: as the source and the limit above give);
    // a device that needs it (the audio CD's two) sets it on its handler.
    int GetExactAudioChannels() const { return m_nExactAudioChannels; }
    void SetExactAudioChannels(int channels) { m_nExactAudioChannels = channels; }
    // The resampler before pin when the profile fixes a rate or the source has more channels
    // than the format takes.
    HRESULT InsertResampler(IGraphBuilder* graph, IPin* pin);
    HRESULT InsertFrameRateConverter(IGraphBuilder* graph, IPin* pin);
    HRESULT InsertResizer(IPin* pin, IGraphBuilder* graph);
    HRESULT InsertVideoConverters(IGraphBuilder* graph, IPin* pin);

    // The current settings: the selected profile's, or what the settings dialog wrote.
    VideoSettings m_video;
    AudioSettings m_audio;

protected:
    void AddProfile(UINT nameId, const VideoSettings& video, const AudioSettings& audio,
                    const std::vector<BYTE>& extra);

    int m_nProfile = 0;
    int m_nExactAudioChannels = 0;
    std::vector<std::unique_ptr<CTargetProfile>> m_profiles;
    ComPtr<IGraphBuilder> m_pGraph;
    std::string m_strPath;
    std::vector<BYTE> m_extra;
};

// The size that fits source inside limit keeping the aspect ratio, with even sides; the source
// size itself when it already fits.
Resolution FitInside(Resolution source, Resolution limit);

HRESULT FindFirstPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin);
// The play length of what reaches the input pin: the first upstream pin that reports a duration.
HRESULT UpstreamDuration(IPin* input, LONGLONG* duration);
// Feeds the audio input pin, unconnected, with silence as long as what reaches the video input.
HRESULT ConnectSilence(IGraphBuilder* graph, IPin* videoInput, IPin* audioInput);
// Sets the VT_UI4 values through the filter's IModuleConfig and commits them.
HRESULT ConfigureUI4(IBaseFilter* filter, std::initializer_list<std::pair<GUID, ULONG>> values);
HRESULT InsertFilterBefore(IBaseFilter* filter, IGraphBuilder* graph, IPin* pin);
// The first video compressor whose friendly name begins with prefix (exact, case-sensitive).
HRESULT FindVideoCompressor(const std::u16string& prefix, IBaseFilter** filter);
// A filter by class identifier, added to the graph under name (null: no name).
HRESULT AddFilterByClsid(IGraphBuilder* graph, const GUID& clsid, const char16_t* name,
                         ComPtr<IBaseFilter>& filter);
// The pin of that name, or E_FAIL.
HRESULT GetPinByName(IBaseFilter* filter, const char16_t* name, ComPtr<IPin>& pin);
// The input of a writer or sink: "In", else "Input", else its first input pin (the filter
// library's writers have named it either way).
HRESULT GetSinkInputPin(IBaseFilter* filter, ComPtr<IPin>& pin);
// An encoder whose input the source left unconnected (a clip without sound, an audio file) has
// no stream to give: it is taken out of the graph, so the multiplexer gets only what exists.
HRESULT RemoveUnusedEncoder(IGraphBuilder* graph, IBaseFilter* encoder, IPin* input, bool& used);
// Sets the file name through IFileSinkFilter (E_FAIL without it).
HRESULT SetSinkFileName(IBaseFilter* filter, const std::string& path);
