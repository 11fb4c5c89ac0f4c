// The class entries of this folder's filters for the filter library's registration table:
// class identifier, template and registered names, creation function, merit and registered pins.
// All four are registered with merit 0x200000 (never inserted by intelligent connection).
#pragma once

#include "AudioCoreRenderFilter.h"
#include "AudioCoreSourceFilter.h"
#include "CDDASourceFilter.h"
#include "VobReader.h"

#include "com/Server.h"

namespace readers {

struct ReaderPin {
    const char16_t* name;
    bool output;
    GUID major, minor; // GUID_NULL: any
};

struct ReaderClass {
    CLSID clsid;
    const char16_t* templateName;
    const char16_t* filterName;
    HRESULT (*create)(REFIID riid, void** ppv);
    DWORD merit;
    ReaderPin pin;
};

inline constexpr DWORD kReaderMerit = 0x200000;

inline const ReaderClass kReaderClasses[] = {
    {CLSID_AudioCoreSourceFilter, u"AudioCore Source Filter", u"AudioCore Source Filter",
     com::CreateObject<CAudioCoreSourceFilter>, kReaderMerit, {u"Output", true, MEDIATYPE_Audio, GUID_NULL}},
    {CLSID_AudioCoreRenderFilter, u"AudioCore Render Filter", u"AudioCore Render Filter",
     com::CreateObject<CAudioCoreRenderFilter>, kReaderMerit, {u"Input", false, MEDIATYPE_Audio, GUID_NULL}},
    {CLSID_VobReader, u"Vob Reader", u"Vob Reader", com::CreateObject<CVobReader>, kReaderMerit,
     {u"Output", true, MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_PROGRAM}},
    {CLSID_CDDASourceFilter, u"CDDA Reader", u"CDDA Source", com::CreateObject<CCDDASourceFilter>, kReaderMerit,
     {u"Output", true, MEDIATYPE_Audio, GUID_NULL}},
};

} // namespace readers
