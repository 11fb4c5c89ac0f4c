// The small interfaces that the video DVD source uses beyond the pin names: the stream id behind
// a demultiplexer output pin, the streams the disc declares, and the subpicture palette of the
// MPEG-2 decoder.
#pragma once

#include "core/Unknown.h"

#include <cstdint>

// On every output pin of the MPEG demultiplexer: the stream id of its stream as the program
// stream carries it, in the numbering of DVD stream ids: 0x1E0+n video and 0x1C0+n MPEG audio
// (0x100 + the PES stream id), private stream 1 substreams as 0x80+n AC-3, 0x88+n DTS, 0xA0+n
// LPCM and 0x20+n subpictures.
struct IDemuxStreamId : IUnknown {
    static constexpr IID kIID = MakeGuid("{3F0B8E21-6C4D-4A57-9E1B-52C7D0A4F6E3}");
    STDMETHOD(GetStreamId)(LONG* id) PURE;
};
SUITE_DEFINE_IID(IDemuxStreamId);

// On the MPEG demultiplexer: a subpicture stream (0x20 + n) that the disc's control tables
// declare, told before the input is connected. Probing reads only the start of the title, so a
// stream whose first subtitle comes later is not seen there; it gets its pin all the same, and its
// packets go to that pin once the stream turns up. Other ids are refused (E_INVALIDARG); after the
// input is connected the answer is VFW_E_ALREADY_CONNECTED.
struct IDemuxExpectedStreams : IUnknown {
    static constexpr IID kIID = MakeGuid("{54B3B3CD-9BAE-457D-A29C-B1E7D4121BED}");
    STDMETHOD(ExpectStream)(LONG id) PURE;
};
SUITE_DEFINE_IID(IDemuxExpectedStreams);

// On the MPEG-2 decoder: the 16 colours of the programme chain's palette as the disc stores them,
// each 0x00YYCrCb, used to draw the subpictures of "SubPicture In". Set while the graph is stopped.
struct ISubpicturePalette : IUnknown {
    static constexpr IID kIID = MakeGuid("{9A6C2F14-0E7B-4D38-B5A1-C84E3D6F2B97}");
    STDMETHOD(SetPalette)(const std::uint32_t* colours, ULONG count) PURE;
};
SUITE_DEFINE_IID(ISubpicturePalette);
