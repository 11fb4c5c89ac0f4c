// Well-known identifiers of the media graph: major types, subtypes, format types, time formats,
// class identifiers of the graph's own objects and the filter categories.
#pragma once

#include "core/Guid.h"

// ---- major types ------------------------------------------------------------------------------
inline constexpr GUID MEDIATYPE_Video = MakeGuid("73646976-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIATYPE_Audio = MakeGuid("73647561-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIATYPE_Text = MakeGuid("73747874-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIATYPE_Interleaved = MakeGuid("73766169-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIATYPE_Stream = MakeGuid("E436EB83-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIATYPE_MPEG2_PES = MakeGuid("E06D8020-DB46-11CF-B4D1-00805F6CBBEA");
inline constexpr GUID MEDIATYPE_MPEG2_PACK = MakeGuid("36523B13-8EE5-11D1-8CA3-0060B057664A");
inline constexpr GUID MEDIATYPE_DVD_ENCRYPTED_PACK = MakeGuid("ED0B916A-044D-11D1-AA78-00C04FC31D60");
inline constexpr GUID MEDIATYPE_Subtitle = MakeGuid("E487EB08-6B26-4BE9-9DD3-993434D313FD");

// ---- subtypes: stream containers ------------------------------------------------------------
inline constexpr GUID MEDIASUBTYPE_NULL = GUID_NULL;
inline constexpr GUID MEDIASUBTYPE_MPEG1System = MakeGuid("E436EB84-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_MPEG1VideoCD = MakeGuid("E436EB85-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_MPEG2_PROGRAM = MakeGuid("E06D8022-DB46-11CF-B4D1-00805F6CBBEA");
inline constexpr GUID MEDIASUBTYPE_MPEG2_TRANSPORT = MakeGuid("E06D8023-DB46-11CF-B4D1-00805F6CBBEA");
inline constexpr GUID MEDIASUBTYPE_Avi = MakeGuid("E436EB88-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_WAVE = MakeGuid("E436EB8B-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_Asf = MakeGuid("3DB80F90-9412-11D1-ADED-0000F8754B99");
// The ISO base media family (mp4, mov, 3gp, m4a); our own identifier, the platform has none.
inline constexpr GUID MEDIASUBTYPE_MP4 = MakeGuid("08E22ADA-B715-45ED-9D20-7B87750301D4");
inline constexpr GUID MEDIASUBTYPE_Matroska = MakeGuid("1AC0BEBD-4D2B-45AD-BCEB-F2C41C5E3788");
inline constexpr GUID MEDIASUBTYPE_FLV = MakeGuid("F2FAC0F1-3852-4670-AAC0-9051D400AC54");

// ---- subtypes: video ----------------------------------------------------------------------
inline constexpr GUID MEDIASUBTYPE_RGB24 = MakeGuid("E436EB7D-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_RGB32 = MakeGuid("E436EB7E-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_ARGB32 = MakeGuid("773C9AC0-3274-11D0-B724-00AA006C1A01");
inline constexpr GUID MEDIASUBTYPE_YV12 = MakeGuid("32315659-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_IYUV = MakeGuid("56555949-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_I420 = MakeGuid("30323449-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_NV12 = MakeGuid("3231564E-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_YUY2 = MakeGuid("32595559-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_UYVY = MakeGuid("59565955-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_MPEG1Packet = MakeGuid("E436EB80-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_MPEG1Payload = MakeGuid("E436EB81-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_MPEG1Video = MakeGuid("E436EB86-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_MPEG2_VIDEO = MakeGuid("E06D8026-DB46-11CF-B4D1-00805F6CBBEA");
inline constexpr GUID MEDIASUBTYPE_H264 = MakeGuid("34363248-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_AVC1 = MakeGuid("31435641-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_MP4V = MakeGuid("5634504D-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_DIVX = MakeGuid("58564944-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_DX50 = MakeGuid("30355844-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_XVID = MakeGuid("44495658-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_H263 = MakeGuid("33363248-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_MJPG = MakeGuid("47504A4D-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_dvsd = MakeGuid("64737664-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_WMV2 = MakeGuid("32564D57-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_DVD_SUBPICTURE = MakeGuid("E06D802D-DB46-11CF-B4D1-00805F6CBBEA");

// ---- subtypes: audio (the wave format tag in Data1) ------------------------------------------
inline constexpr GUID MEDIASUBTYPE_PCM = MakeGuid("00000001-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_IEEE_FLOAT = MakeGuid("00000003-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_MP3 = MakeGuid("00000055-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_RAW_AAC1 = MakeGuid("000000FF-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_MPEG_ADTS_AAC = MakeGuid("00001600-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_WMAUDIO2 = MakeGuid("00000161-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_MPEG1AudioPayload = MakeGuid("00000050-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIASUBTYPE_MPEG1Audio = MakeGuid("E436EB87-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIASUBTYPE_MPEG2_AUDIO = MakeGuid("E06D802B-DB46-11CF-B4D1-00805F6CBBEA");
inline constexpr GUID MEDIASUBTYPE_DOLBY_AC3 = MakeGuid("E06D802C-DB46-11CF-B4D1-00805F6CBBEA");
inline constexpr GUID MEDIASUBTYPE_DVD_LPCM_AUDIO = MakeGuid("E06D8032-DB46-11CF-B4D1-00805F6CBBEA");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_PCM = MEDIASUBTYPE_PCM;
inline constexpr GUID KSDATAFORMAT_SUBTYPE_IEEE_FLOAT = MEDIASUBTYPE_IEEE_FLOAT;

// A subtype for a four-character code or wave format tag: {tag-0000-0010-8000-00AA00389B71}.
constexpr GUID MediaSubtypeFromTag(DWORD tag) {
    GUID g = MEDIASUBTYPE_PCM;
    g.Data1 = tag;
    return g;
}
constexpr DWORD MakeFourCC(char a, char b, char c, char d) {
    return DWORD(BYTE(a)) | (DWORD(BYTE(b)) << 8) | (DWORD(BYTE(c)) << 16) | (DWORD(BYTE(d)) << 24);
}

// ---- format types -------------------------------------------------------------------------
inline constexpr GUID FORMAT_None = MakeGuid("0F6417D6-C318-11D0-A43F-00A0C9223196");
inline constexpr GUID FORMAT_VideoInfo = MakeGuid("05589F80-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_VideoInfo2 = MakeGuid("F72A76A0-EB0A-11D0-ACE4-0000C0CC16BA");
inline constexpr GUID FORMAT_WaveFormatEx = MakeGuid("05589F81-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_MPEGVideo = MakeGuid("05589F82-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_MPEGStreams = MakeGuid("05589F83-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_DvInfo = MakeGuid("05589F84-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_MPEG2Video = MakeGuid("E06D80E3-DB46-11CF-B4D1-00805F6CBBEA");

// ---- time formats (IMediaSeeking) ---------------------------------------------------------
inline constexpr GUID TIME_FORMAT_NONE = GUID_NULL;
inline constexpr GUID TIME_FORMAT_FRAME = MakeGuid("7B785570-8C82-11CF-BC0C-00AA00AC74F6");
inline constexpr GUID TIME_FORMAT_BYTE = MakeGuid("7B785571-8C82-11CF-BC0C-00AA00AC74F6");
inline constexpr GUID TIME_FORMAT_SAMPLE = MakeGuid("7B785572-8C82-11CF-BC0C-00AA00AC74F6");
inline constexpr GUID TIME_FORMAT_FIELD = MakeGuid("7B785573-8C82-11CF-BC0C-00AA00AC74F6");
inline constexpr GUID TIME_FORMAT_MEDIA_TIME = MakeGuid("7B785574-8C82-11CF-BC0C-00AA00AC74F6");

// ---- class identifiers --------------------------------------------------------------------
inline constexpr CLSID CLSID_FilterGraph = MakeGuid("E436EBB3-524F-11CE-9F53-0020AF0BA770");
inline constexpr CLSID CLSID_SystemClock = MakeGuid("E436EBB1-524F-11CE-9F53-0020AF0BA770");
inline constexpr CLSID CLSID_MemoryAllocator = MakeGuid("1E651CC0-B199-11D0-8212-00C04FC32C45");
inline constexpr CLSID CLSID_FilterMapper2 = MakeGuid("CDA42200-BD88-11D0-BD4E-00A0C911CE86");
inline constexpr CLSID CLSID_SystemDeviceEnum = MakeGuid("62BE5D10-60EB-11D0-BD3B-00A0C911CE86");
inline constexpr CLSID CLSID_AsyncReader = MakeGuid("E436EBB5-524F-11CE-9F53-0020AF0BA770");
inline constexpr CLSID CLSID_FileWriter = MakeGuid("8596E5F0-0DA5-11D0-BD21-00A0C911CE86");
inline constexpr CLSID CLSID_NullRenderer = MakeGuid("C1F400A4-3F08-11D3-9F0B-006008039E37");
// The null renderer above takes any type; this one is our own audio counterpart.
inline constexpr CLSID CLSID_NullAudioRenderer = MakeGuid("5A7B6E31-2C44-4F0E-9B1D-3E8C2F6A1D42");

// ---- filter categories --------------------------------------------------------------------
inline constexpr CLSID CLSID_ActiveMovieCategories = MakeGuid("DA4E3DA0-D07D-11D0-BD50-00A0C911CE86");
inline constexpr CLSID CLSID_LegacyAmFilterCategory = MakeGuid("083863F1-70DE-11D0-BD40-00A0C911CE86");
inline constexpr CLSID CLSID_VideoCompressorCategory = MakeGuid("33D9A760-90C8-11D0-BD43-00A0C911CE86");
inline constexpr CLSID CLSID_AudioCompressorCategory = MakeGuid("33D9A761-90C8-11D0-BD43-00A0C911CE86");
inline constexpr CLSID CLSID_AudioRendererCategory = MakeGuid("E0F158E1-CB04-11D0-BD4E-00A0C911CE86");
