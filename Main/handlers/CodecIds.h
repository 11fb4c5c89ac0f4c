// Class identifiers of the encoders, converters, multiplexers and writers the handlers put into
// transfer graphs.
#pragma once

#include "core/Guid.h"

inline constexpr CLSID CLSID_Mpeg2VideoEncoder = MakeGuid("00098205-76CC-497E-98A1-6EF10D0BF26C");
inline constexpr CLSID CLSID_Mpeg1Layer2Encoder = MakeGuid("15BEBB32-5BB5-42B6-B45A-BA49F78BA19F");
inline constexpr CLSID CLSID_AvcEncoder = MakeGuid("89E38862-6553-4936-9202-D6AAF66E96CB");
inline constexpr CLSID CLSID_Mpeg4Part2Encoder = MakeGuid("4D6D1E58-D8C4-47B4-B968-836F443AAC90");
inline constexpr CLSID CLSID_AacEncoder = MakeGuid("34C7AD29-A6FD-48E1-9AEF-E7A7397912B7");
inline constexpr CLSID CLSID_AudioResampler = MakeGuid("7C32A8A2-17B8-4925-9699-9863A9B7BCB8");
inline constexpr CLSID CLSID_FrameRateConverter = MakeGuid("A4DCA218-AC9E-4D1F-8600-C5B1F390D408");
inline constexpr CLSID CLSID_VideoResizer = MakeGuid("BEB7FFE8-37BA-4849-AE26-7A10EF20A303");
inline constexpr CLSID CLSID_Mpeg2Multiplexer = MakeGuid("CFD28198-115C-4606-BD64-27A7E0051D2A");
inline constexpr CLSID CLSID_Mp4Multiplexer = MakeGuid("0755FD77-C79A-4ED3-9E2B-8F90B1496510");
inline constexpr CLSID CLSID_AviMultiplexer = MakeGuid("E2510970-F137-11CE-8B67-00AA00A3F1A6");
inline constexpr CLSID CLSID_AsfWriter = MakeGuid("7C23220E-55BB-11D3-8B16-00C04FB6BD3D");
// The stock silence source: the sound track of a container that needs one.
inline constexpr CLSID CLSID_SilenceSource = MakeGuid("5E2B7C44-0A9D-4F36-8C1B-2D7F4A9E6B10");

namespace handler_param {
inline constexpr GUID kVideoPreset = MakeGuid("0D6239BD-E7DC-4DDB-AB8D-C21E8AFDA71C");
inline constexpr GUID kRateControl = MakeGuid("CD701824-5F65-4520-8DB0-26548212808C");
inline constexpr GUID kBitrate = MakeGuid("BDD50372-38E2-4A26-BA15-482B70EE136C");
inline constexpr GUID kClosedGop = MakeGuid("6B11FD92-CE22-4B0C-BED1-E4FDCFDFDCC6");
inline constexpr GUID kAvcApplyPreset = MakeGuid("B1E3E1BF-6225-4351-862C-66989AEE22B4");
inline constexpr GUID kMpeg4ApplyPreset = MakeGuid("DE580597-4F6B-4458-84D2-6BE547B6A541");
inline constexpr GUID kMp2Layer = MakeGuid("597881AE-E89C-4AC8-A15A-BA3DB2BDC15A");
inline constexpr GUID kMp2Fixed[4] = {
    MakeGuid("B7974B53-1BBC-48FF-B1CA-D31B898E1860"), MakeGuid("436DCDBA-6552-4F28-81C7-4227048B0A41"),
    MakeGuid("A5FF8C33-56F6-423D-B668-26078B5BEC6C"), MakeGuid("706A844B-462C-49B2-991C-131988F3DD64")};
inline constexpr GUID kMp2Channels = MakeGuid("CEE43546-6CBB-41D6-BA5E-DE038DDCE7D0");
inline constexpr GUID kSampleRate = MakeGuid("1AF02EDB-7353-4A44-B4FE-106DB15EA05C");
inline constexpr GUID kMaxChannels = MakeGuid("9C3E5B1D-2F47-4A86-B0D2-6E1F8A4C7D35");
inline constexpr GUID kOutputChannels = MakeGuid("4F8D2A61-93B7-4C0E-A5D1-7E2B6C9F0A38");
inline constexpr GUID kFrameRate = MakeGuid("7CFA24E9-81FC-41A5-928E-66B9F781B6DC");
inline constexpr GUID kResizeEnabled = MakeGuid("A68F13F1-CC33-436A-BCBF-0A5C95EBE27F");
inline constexpr GUID kResizeWidth = MakeGuid("04B86B7E-C04B-448F-BFF5-2A50F1945ACD");
inline constexpr GUID kResizeHeight = MakeGuid("32A5E96D-2AC3-4D46-BF70-431BEE62DF35");
inline constexpr GUID kResizeFullHd = MakeGuid("6E7CFA3C-7395-4DF9-A3D2-7E1DBE442B42");
inline constexpr GUID kProgramStreamMux = MakeGuid("6E7564E3-05FA-417A-AA8E-50E474537EC3");
inline constexpr GUID kMp4MuxFirst = MakeGuid("67F699AE-4856-4292-99F1-BB6FDB596E43");
inline constexpr GUID kMp4MuxSecond = MakeGuid("AB50A92F-1AF8-4F03-A35B-7EDEF95AE1F0");
} // namespace handler_param
