// The interfaces the main program and the outside disc engines share: the DVD and Blu-ray
// authoring engines answer IDiscAuthor (one slot layout under two interface identifiers) and
// IDiscMenu, the audio CD engine answers IAudioCdBurner. A drive is an opaque identifier: a
// device path (/dev/sr0), "stdio:PATH" (a file standing for a data disc) or "cue:PATH.cue" (a
// CUE/BIN image of an audio CD). Texts are BSTRs, flags VARIANT_BOOL.
#pragma once

#include "core/Automation.h"
#include "core/Stream.h"
#include "core/Unknown.h"

inline constexpr CLSID CLSID_DvdDiscEngine = MakeGuid("{7757FCDD-5CE0-4691-93D7-CFA746609F60}");
inline constexpr CLSID CLSID_BluRayDiscEngine = MakeGuid("{87B5B012-6630-4D07-B1A5-16844345DEED}");
inline constexpr CLSID CLSID_CdBurnerEngine = MakeGuid("{445D5D44-64C0-448C-A3B5-2A58195CB569}");

// Slots 3-6 of both engine interfaces: the dispatch part of a dual interface, called by nobody.
#define SUITE_DISC_DISPATCH_SLOTS                                                                            \
    STDMETHOD(GetTypeInfoCount)(UINT * count) PURE;                                                          \
    STDMETHOD(GetTypeInfo)(UINT index, ULONG locale, void** typeInfo) PURE;                                  \
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR * names, UINT count, ULONG locale, LONG * ids) PURE;      \
    STDMETHOD(Invoke)                                                                                        \
    (LONG id, REFIID riid, ULONG locale, WORD flags, void* params, VARIANT* result, void* exception,         \
     UINT* argError) PURE;

// Slots 7-9, common to every engine: the running job's progress, its result and cancel.
#define SUITE_DISC_JOB_SLOTS                                                                                 \
    /* 7: fractions 0 to 1; done becomes true once the job has ended and cleaned up. */                     \
    STDMETHOD(GetProgress)(float* total, float* current, BSTR* status, VARIANT_BOOL* done) PURE;           \
    /* 8: read once after done; a cancelled job reports failed with the cancel message. */                 \
    STDMETHOD(GetResult)(VARIANT_BOOL * failed, BSTR * message) PURE;                                        \
    /* 9: asks the running job to stop; done follows once it has. */                                       \
    STDMETHOD(Cancel)() PURE;

// Engine of the DVD and Blu-ray targets. Jobs (slots 10, 15, 19, 20) return at once and run on
// the engine's worker; a job started while another runs is refused with
// HRESULT_FROM_WIN32(ERROR_BUSY).
struct IDiscAuthor : IUnknown {
    SUITE_DISC_DISPATCH_SLOTS
    SUITE_DISC_JOB_SLOTS
    STDMETHOD(EraseDisc)(BSTR drive) PURE;                                   // 10
    STDMETHOD(IsDiscNotEmpty)(BSTR drive, VARIANT_BOOL* notEmpty) PURE;      // 11
    STDMETHOD(SetVideoSystem)(int system) PURE;                              // 12: 1 NTSC, 0 PAL
    STDMETHOD(SetVolumeName)(BSTR name) PURE;                                // 13
    STDMETHOD(AddTitle)(BSTR file) PURE;                                     // 14: titles in call order
    STDMETHOD(Start)(BSTR burnFolder, BSTR driveOrImage, VARIANT_BOOL image) PURE; // 15
    STDMETHOD(GetBurnerCount)(SHORT* count) PURE;                            // 16
    STDMETHOD(GetBurnerName)(int index, BSTR* name) PURE;                    // 17: begins with the drive
    STDMETHOD(ClearTitles)() PURE;                                           // 18
    STDMETHOD(BurnImage)(BSTR isoFile, BSTR drive) PURE;                     // 19
    STDMETHOD(BurnFolder)(BSTR folder, BSTR drive) PURE;                     // 20: DVD-Video folder
};

// The same layout under the DVD engine's and the Blu-ray engine's identifiers.
struct IDiscAuthorDvd : IDiscAuthor {
    static constexpr IID kIID = MakeGuid("{A2E2416B-6910-49D4-B932-0C3FB7517A7E}");
};
struct IDiscAuthorBluRay : IDiscAuthor {
    static constexpr IID kIID = MakeGuid("{CEF97DEB-40F8-42E8-A03A-0B4D94B1E5F6}");
};
inline constexpr IID IID_IDiscAuthorDvd = IDiscAuthorDvd::kIID;
inline constexpr IID IID_IDiscAuthorBluRay = IDiscAuthorBluRay::kIID;

// The disc menu of the DVD and Blu-ray engines.
struct IDiscMenu : IUnknown {
    static constexpr IID kIID = MakeGuid("{C803D101-A9BA-4308-AE86-7FD735FCD25B}");
    STDMETHOD(SetBackgroundImage)(BSTR path) PURE;                           // 3: empty for plain colour
    STDMETHOD(SetBackgroundColor)(COLORREF color) PURE;                      // 4
    STDMETHOD(SetHeadingFont)(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color) PURE; // 5
    STDMETHOD(SetEntryFont)(BSTR face, VARIANT_BOOL bold, VARIANT_BOOL italic, int size, COLORREF color) PURE;   // 6
    STDMETHOD(RenderPreview)(IStream* picture) PURE;                         // 7
};
SUITE_DEFINE_IID(IDiscMenu);

// Engine of the audio CD target.
struct IAudioCdBurner : IUnknown {
    static constexpr IID kIID = MakeGuid("{B0FD15D8-FAAC-4880-A18B-52BE0B48E80B}");
    SUITE_DISC_DISPATCH_SLOTS
    SUITE_DISC_JOB_SLOTS
    STDMETHOD(Reserved10)() PURE;                                            // 10: E_NOTIMPL
    STDMETHOD(Reserved11)() PURE;                                            // 11: E_NOTIMPL
    STDMETHOD(AddTrack)(BSTR wavFile) PURE;                                  // 12: disc order
    STDMETHOD(Start)(int burner) PURE;                                       // 13: index into the burner list
    STDMETHOD(GetBurnerCount)(SHORT* count) PURE;                            // 14
    STDMETHOD(GetBurnerName)(int index, BSTR* name) PURE;                    // 15
};
SUITE_DEFINE_IID(IAudioCdBurner);
