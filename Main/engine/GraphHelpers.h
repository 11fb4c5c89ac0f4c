// Graph helpers the devices share: pins by media type, the task's position source, the H.264
// decoder settings and the time grabber in front of the watched encoder input.
#pragma once

#include "core/ComPtr.h"
#include "core/Guid.h"
#include "core/HResult.h"

#include "mediagraph/FilterInterfaces.h"

class CTranscodeTask;
struct IGraphBuilder;
struct ITimeGrabber;

HRESULT PinHasMediaType(IPin* pin, const GUID& majorType, const GUID& subType);
HRESULT GetPinByMajorType(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& majorType, IPin** pin,
                          int index = 0);
// Whether the pin is connected to another pin.
bool IsPinConnected(IPin* pin);
// The filter that owns the pin (with a reference), or null.
ComPtr<IBaseFilter> GetPinFilter(IPin* pin);
// The pin by its name as the filter reports it (QueryPinInfo), else by FindPin.
HRESULT FindPinByName(IBaseFilter* filter, const char16_t* name, IPin** pin);

HRESULT FindSeekingPin(IPin* pin, CTranscodeTask* task);
HRESULT SetH264DecoderParameters(CTranscodeTask* task);
// S_FALSE (graph untouched) when the filter library is not installed: the task's progress then
// comes from the graph's position.
HRESULT InsertTimeGrabber(CTranscodeTask* task);
// The filter library's time grabber between `watched` (a connected input pin) and what feeds it,
// connected directly with the type the connection had; S_FALSE (graph untouched) when the filter
// library is not installed.
HRESULT InsertTimeGrabberBefore(IGraphBuilder* graph, IPin* watched, ComPtr<ITimeGrabber>& grabber);
// Creates a filter by class identifier and asks it for IBaseFilter.
HRESULT CreateFilter(const GUID& clsid, ComPtr<IBaseFilter>& filter);
