// Video import: a ".wmv" file is taken as it stands; any other file is first transcoded into a
// Windows Media copy (the handler's first profile) through our media graph: File Source, decoders
// by intelligent connect, the ASF writer, the filter library's time grabber in front of the
// writer's video input, run without a clock while the progress dialog polls it. The copy goes
// beside the source ("<name>.wmv", else "<name> (2).wmv", ...; each name created exclusively), or
// into the program's cache folder when the source's folder cannot be written. It is written under
// a hidden name and renamed over its reserved name when the graph completed; a cancelled or failed
// transcode deletes both.
#pragma once

#include "ImportServices.h"

#include "core/ComPtr.h"
#include "mediagraph/GraphInterfaces.h"
#include "ravelin/Ravelin.h"

namespace fenmarrow {

ComPtr<ITimelineSource> ImportVideo(const std::string& path, const ImportServices& services);

// 0 done (*copy: the copy's path), 1 cancelled by the user, a negative HRESULT on failure.
HRESULT TranscodeToWMV(const std::string& path, std::string* copy, const ImportServices& services);

// The index-th pin of the direction offering the major type (GUID_NULL: any), or E_FAIL.
HRESULT FindPin(IBaseFilter* filter, PIN_DIRECTION direction, const GUID& majorType, int index, IPin** pin);
// S_OK when one of the pin's preferred types has the major type (and subtype, unless GUID_NULL).
HRESULT PinHasMediaType(IPin* pin, const GUID& majorType, const GUID& subType);
// The time grabber in front of a connected input pin.
HRESULT InsertTimeGrabber(IGraphBuilder* graph, IPin* input, ComPtr<ITimeGrabber>& grabber);

// Whether the path's last three characters are "wmv" without regard to case.
bool IsWindowsMediaPath(const std::string& path);

} // namespace fenmarrow
