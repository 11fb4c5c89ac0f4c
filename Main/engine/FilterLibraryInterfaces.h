// The filter library's interfaces and class identifiers that the transfer graphs use.
#pragma once

#include "core/Guid.h"
#include "core/Unknown.h"

inline constexpr CLSID CLSID_TimeGrabber = MakeGuid("1C5DD401-43A5-4238-82E1-8DDF21E88631");
inline constexpr CLSID CLSID_HttpReader = MakeGuid("8BCD3EB9-9C3D-4CF8-BBDA-D19AF1C1B45B");
inline constexpr CLSID CLSID_FileRenderFilter = MakeGuid("D54CE642-6ABA-4C17-AA17-D712E9AE8036");
inline constexpr CLSID CLSID_WavWriter = MakeGuid("A3692B98-5DB9-48E5-8CFF-072C78206A01");
inline constexpr CLSID CLSID_Mp3Writer = MakeGuid("9B9AB9AE-B038-40DB-9DEF-3EBC150CE126");

#ifndef SUITE_FILTER_LIBRARY_INTERFACES
#define SUITE_FILTER_LIBRARY_INTERFACES
struct ITimeGrabber : IUnknown {
    static constexpr IID kIID = MakeGuid("063EF76E-9790-44C2-AAAC-F63671C6B875");
    // Start time of the last sample that passed (0 before any).
    STDMETHOD(GetTime)(REFERENCE_TIME* time) PURE;
};
SUITE_DEFINE_IID(ITimeGrabber);

struct IFileRenderer : IUnknown {
    static constexpr IID kIID = MakeGuid("E8AABCBF-4EEF-429A-BA13-2880578CB312");
    // The major type and subtype the filter accepts (GUID_NULL: any subtype).
    STDMETHOD(SetMediaType)(GUID majorType, GUID subType) PURE;
};
SUITE_DEFINE_IID(IFileRenderer);
#endif
