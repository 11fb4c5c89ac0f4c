// The registration table of the filter library, in its fixed order.
#include "FilterTable.h"

#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

#include "Ac3Decoder.h"
#include "FileRenderFilter.h"
#include "HttpReader.h"
#include "LameWriterFilter.h"
#include "TimeGrabber.h"
#include "TrackFilter.h"
#include "TransformWrapper.h"
#include "WaveWriterFilter.h"
#include "readers/ReaderClasses.h"

#include "com/Server.h"

namespace wexbridge {

namespace {

const std::pair<GUID, GUID> kAny{GUID_NULL, GUID_NULL};
const std::pair<GUID, GUID> kAudio{MEDIATYPE_Audio, GUID_NULL};

} // namespace

const std::vector<FilterEntry>& FilterTable() {
    static const std::vector<FilterEntry> table = {
        {u"AudioCore Source Filter",
         {CLSID_AudioCoreSourceFilter,
          u"AudioCore Source Filter",
          MERIT_DO_NOT_USE,
          {{u"Output", true, false, {kAudio}}}},
         com::CreateObject<readers::CAudioCoreSourceFilter>},
        {u"AudioCore Render Filter",
         {CLSID_AudioCoreRenderFilter,
          u"AudioCore Render Filter",
          MERIT_DO_NOT_USE,
          {{u"Input", false, false, {kAudio}}}},
         com::CreateObject<readers::CAudioCoreRenderFilter>},
        {u"File Render Filter",
         {CLSID_FileRenderFilter, u"File Render Filter", MERIT_DO_NOT_USE, {{u"Input", false, true, {kAny}}}},
         com::CreateObject<CFileRenderFilter>},
        {u"AudioTransform Wrapper Filter",
         {CLSID_TransformWrapper, u"AudioTransform Wrapper Filter", MERIT_DO_NOT_USE, {}},
         com::CreateObject<CTransformWrapper>},
        {u"Track Filter",
         {CLSID_TrackFilter, u"Track Filter", MERIT_DO_NOT_USE, {}},
         com::CreateObject<CTrackFilter>},
        {u"Vob Reader",
         {CLSID_VobReader,
          u"Vob Reader",
          MERIT_DO_NOT_USE,
          {{u"Output", true, false, {{MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_PROGRAM}}}}},
         com::CreateObject<readers::CVobReader>},
        {u"CDDA Reader",
         {CLSID_CDDASourceFilter, u"CDDA Source", MERIT_DO_NOT_USE, {{u"Output", true, false, {kAudio}}}},
         com::CreateObject<readers::CCDDASourceFilter>},
        {u"HTTP Reader",
         {CLSID_HTTPReader,
          u"HTTP Reader",
          MERIT_DO_NOT_USE,
          {{u"Output", true, false, {{MEDIATYPE_Stream, GUID_NULL}}}}},
         com::CreateObject<CHTTPReader>},
        {u"Time Grabber",
         {CLSID_TimeGrabber,
          u"Time Grabber",
          MERIT_DO_NOT_USE,
          {{u"Input", false, false, {kAny}}, {u"Output", true, false, {kAny}}}},
         com::CreateObject<CTimeGrabber>},
        {u"AC3 Decoder",
         {CLSID_AC3Decoder,
          u"AC3 Decoder",
          MERIT_UNLIKELY,
          {{u"Input", false, false, {{MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3}}}}},
         com::CreateObject<CAC3Decoder>},
        {u"WaveWriter",
         {CLSID_WaveWriterFilter, u"Wave Writer", MERIT_DO_NOT_USE, {{u"Input", false, false, {kAudio}}}},
         com::CreateObject<CWaveWriterFilter>},
        {u"LAMEWriter",
         {CLSID_LAMEWriterFilter, u"LAME Writer", MERIT_DO_NOT_USE, {{u"Input", false, false, {kAudio}}}},
         com::CreateObject<CLAMEWriterFilter>},
    };
    return table;
}

} // namespace wexbridge
