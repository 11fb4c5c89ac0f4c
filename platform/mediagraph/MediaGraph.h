// The media graph in one include: interfaces, media types and the filter base classes.
#pragma once

#include "mediagraph/Errors.h"
#include "mediagraph/FilterInterfaces.h"
#include "mediagraph/FormatBlocks.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/Uuids.h"

#include "mediagraph/AsyncReader.h"
#include "mediagraph/BaseFilter.h"
#include "mediagraph/BaseInputPin.h"
#include "mediagraph/BaseOutputPin.h"
#include "mediagraph/BaseRenderer.h"
#include "mediagraph/MediaSample.h"
#include "mediagraph/MemAllocator.h"
#include "mediagraph/PosPassThru.h"
#include "mediagraph/Source.h"
#include "mediagraph/SourceStream.h"
#include "mediagraph/SystemClock.h"
#include "mediagraph/TransInPlaceFilter.h"
#include "mediagraph/TransformFilter.h"
#include "mediagraph/VideoSurface.h"
