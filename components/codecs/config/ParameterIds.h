// Identifiers of the parameters the suite sets through IModuleConfig, by component. Their
// meanings inside our components are written down in docs/components.md.
#pragma once

#include "core/Guid.h"

namespace codecs::param {

// Video encoders (MPEG-2, AVC, MPEG-4 Part 2).
inline constexpr GUID kVideoPreset = MakeGuid("{0D6239BD-E7DC-4DDB-AB8D-C21E8AFDA71C}");
inline constexpr GUID kRateControl = MakeGuid("{CD701824-5F65-4520-8DB0-26548212808C}");
inline constexpr GUID kBitrate = MakeGuid("{BDD50372-38E2-4A26-BA15-482B70EE136C}");
inline constexpr GUID kClosedGop = MakeGuid("{6B11FD92-CE22-4B0C-BED1-E4FDCFDFDCC6}");
inline constexpr GUID kAvcApplyPreset = MakeGuid("{B1E3E1BF-6225-4351-862C-66989AEE22B4}");
inline constexpr GUID kMpeg4ApplyPreset = MakeGuid("{DE580597-4F6B-4458-84D2-6BE547B6A541}");

// MPEG-1 Layer 2 audio encoder.
inline constexpr GUID kMp2Layer = MakeGuid("{597881AE-E89C-4AC8-A15A-BA3DB2BDC15A}");
inline constexpr GUID kMp2Copyright = MakeGuid("{B7974B53-1BBC-48FF-B1CA-D31B898E1860}");
inline constexpr GUID kMp2Original = MakeGuid("{436DCDBA-6552-4F28-81C7-4227048B0A41}");
inline constexpr GUID kMp2Emphasis = MakeGuid("{A5FF8C33-56F6-423D-B668-26078B5BEC6C}");
inline constexpr GUID kMp2Crc = MakeGuid("{706A844B-462C-49B2-991C-131988F3DD64}");
inline constexpr GUID kMp2Channels = MakeGuid("{CEE43546-6CBB-41D6-BA5E-DE038DDCE7D0}");

// Audio resampler and linear PCM "encoder".
inline constexpr GUID kSampleRate = MakeGuid("{1AF02EDB-7353-4A44-B4FE-106DB15EA05C}");
// Our own: the most channels the output may have (more are mixed down); 0 keeps the input's.
inline constexpr GUID kMaxChannels = MakeGuid("{9C3E5B1D-2F47-4A86-B0D2-6E1F8A4C7D35}");
// Our own: exactly this many output channels (mixed up or down with the standard matrix); 0 leaves
// the count to kMaxChannels and the input.
inline constexpr GUID kOutputChannels = MakeGuid("{4F8D2A61-93B7-4C0E-A5D1-7E2B6C9F0A38}");
// Frame-rate converter.
inline constexpr GUID kFrameRate = MakeGuid("{7CFA24E9-81FC-41A5-928E-66B9F781B6DC}");
// Video resizer.
inline constexpr GUID kResizeEnabled = MakeGuid("{A68F13F1-CC33-436A-BCBF-0A5C95EBE27F}");
inline constexpr GUID kResizeWidth = MakeGuid("{04B86B7E-C04B-448F-BFF5-2A50F1945ACD}");
inline constexpr GUID kResizeHeight = MakeGuid("{32A5E96D-2AC3-4D46-BF70-431BEE62DF35}");
inline constexpr GUID kResizeFullHd = MakeGuid("{6E7CFA3C-7395-4DF9-A3D2-7E1DBE442B42}");

// Multiplexers.
inline constexpr GUID kProgramStreamMux = MakeGuid("{6E7564E3-05FA-417A-AA8E-50E474537EC3}");
inline constexpr GUID kMp4MuxFirst = MakeGuid("{67F699AE-4856-4292-99F1-BB6FDB596E43}");
inline constexpr GUID kMp4MuxSecond = MakeGuid("{AB50A92F-1AF8-4F03-A35B-7EDEF95AE1F0}");

// MPEG demultiplexer (set by the video DVD source; recorded).
inline constexpr GUID kDemuxDvd1 = MakeGuid("{64B52AAA-C4E5-45BE-AD97-82B5E247FFCA}");
inline constexpr GUID kDemuxDvd2 = MakeGuid("{2BB2DCDC-E4AD-4EA6-B3C7-7D5ACA983968}");
inline constexpr GUID kDemuxDvd3 = MakeGuid("{25A0589F-C6AE-40B1-998E-FDF145ACA5EC}");
inline constexpr GUID kDemuxDvd4 = MakeGuid("{36CBFB53-6D75-4CCD-B67A-CFA4093E20F3}");
inline constexpr GUID kDemuxDvd5 = MakeGuid("{4CEC0C13-A72D-42E4-90DF-CE8B91D5C5E1}");
inline constexpr GUID kDemuxDvd6 = MakeGuid("{9DA8B680-8F52-4A88-806D-EBEB289BBB25}");

// AVC decoder.
inline constexpr GUID kDecoderTiming = MakeGuid("{AF65371F-7E7D-40A4-A1BA-AAFD10090ACD}");
inline constexpr GUID kDecoderFrameRate = MakeGuid("{1959B33C-DB92-47EC-B466-6308D9FBC081}");

} // namespace codecs::param
