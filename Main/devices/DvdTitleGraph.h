// The source side of a DVD title's media graph, shared by the transfer task and the title
// properties dialog's preview: the filter library's VOB reader playing the title's sector ranges,
// the MPEG demultiplexer, the AC-3 decoder and the MPEG-2 decoder drawing the chosen subpicture
// stream. Streams are chosen by their stream ids (the title's control tables), so a title set with
// gaps in its stream numbers or mixed audio codings gets the stream the user picked.
#pragma once

#include "dvd/TitleInfo.h"

#include "core/ComPtr.h"
#include "core/HResult.h"
#include "mediagraph/FilterInterfaces.h"

struct IGraphBuilder;
class CTranscodeTask;

// Adds and connects the filters for the title and hands back the pins carrying decoded video and
// audio. With a task, the task takes its position from the demultiplexer and measures its
// progress against the part of the title it transfers (its start and stop positions). The first
// failure is returned; filters already added stay in the graph.
HRESULT BuildTitleGraph(IGraphBuilder* graph, const dvd::CTitleInfo& title, ComPtr<IPin>& videoOut,
                        ComPtr<IPin>& audioOut, CTranscodeTask* task);
// The title's length in 100-ns units (frames included when the reader knew them).
std::int64_t TitleLengthUnits(const dvd::CTitleInfo& title);
// The VOB reader loaded with the title's VOB file pattern and sector ranges.
HRESULT CreateVobReader(const dvd::CTitleInfo& title, ComPtr<IBaseFilter>& reader);
// The demultiplexer's six parameters, then the commit (whose code is returned).
HRESULT ConfigureDemultiplexer(IBaseFilter* demux);
// The first output pin whose identifier begins with the prefix; E_FAIL when none.
HRESULT FindOutputPinByIdPrefix(IBaseFilter* filter, const char16_t* prefix, ComPtr<IPin>& pin);
// The demultiplexer's audio pin of the stream id, else (id unknown or not carried) the pin at
// the audio index among its audio pins.
HRESULT FindAudioPin(IBaseFilter* demux, int streamId, int index, ComPtr<IPin>& pin);
// The name of the demultiplexer's pin of a subpicture stream id (0x20 + n).
std::u16string SubpicturePinName(int streamId);
// The filter the graph knows by this name ("MPEG Demultiplexer" for the title's), or null.
ComPtr<IBaseFilter> FindDvdDemultiplexer(IGraphBuilder* graph);
