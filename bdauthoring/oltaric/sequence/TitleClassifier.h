// What a title's input is: the authoring sequence picks the builder of each title from the
// first bytes of its video file (transport stream, source-packet stream, elementary stream,
// program stream, picture), a folder of pictures, a menu or subtitle name, or its audio file.
// A file that matches nothing is read only up to a bounded prefix.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace oltaric {

enum TitleInputKind : int {
    kInputNone = -1,
    kInputVc1Es = 1,
    kInputMpeg2Es = 2,
    kInputAudioOnly = 3,
    kInputAvcEs = 4,
    kInputPictureFolder = 6,
    kInputVc1Ts = 10,
    kInputMpeg2Ts = 20,
    kInputProgramStream = 22,
    kInputAvcTs = 40,
    kInputBmp = 81,
    kInputJpeg = 82,
    kInputAlwaysOnMenu = 86,
    kInputPopupMenu = 87,
    kInputTextSubtitle = 92,
    kInputM2ts = 100,
};

// Bytes of a file examined before it is called unknown.
constexpr std::uint64_t kClassifyPrefixBytes = 4u << 20;

int ClassifyTitleInput(const std::string& videoPath, const std::string& audioPath);

// One 188-byte block as the classification examines it: a kind, or -1 to go on with the next
// block; `final` is set when the block decides (picture, program stream or unknown).
int ClassifyBlock(std::span<const std::uint8_t, 188> block, bool& final);
int ClassifyTsPacket(std::span<const std::uint8_t, 188> block);
int ClassifyM2tsPacket(std::span<const std::uint8_t, 188> block);
int ClassifyEsBlock(std::span<const std::uint8_t, 188> block);

// Plain files directly in `folder` whose first bytes are "BM" or FF D8 FF.
int CountPictureFiles(const std::string& folder);
// 86 always-on menu, 87 pop-up menu, 92 text subtitle, 0 otherwise (case ignored).
int MenuNameKind(const std::string& name);

} // namespace oltaric
