// Title input classification by first bytes, folder contents and names.
#include "TitleClassifier.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace oltaric {

namespace {

bool At(std::span<const std::uint8_t> b, std::size_t i, std::initializer_list<std::uint8_t> bytes) {
    if (i + bytes.size() > b.size())
        return false;
    std::size_t k = i;
    for (std::uint8_t v : bytes)
        if (b[k++] != v)
            return false;
    return true;
}

bool AvcSpsAt(std::span<const std::uint8_t> b, std::size_t i) {
    return At(b, i, {0, 0, 0, 1}) && i + 4 < b.size() && (b[i + 4] & 0x1F) == 7;
}

} // namespace

int ClassifyTsPacket(std::span<const std::uint8_t, 188> b) {
    for (std::size_t i = 0; i <= 183; ++i) {
        if (At(b, i, {0, 0, 1, 0xE0})) {
            for (std::size_t j = i + 4; j <= 179; ++j) {
                if (At(b, j, {0, 0, 1, 0xB3}))
                    return kInputMpeg2Ts;
                if (AvcSpsAt(b, j))
                    return kInputAvcTs;
            }
        } else if (At(b, i, {0, 0, 1, 0xFD})) {
            for (std::size_t j = i + 4; j <= 179; ++j)
                if (At(b, j, {0, 0, 1, 0x0F}))
                    return kInputVc1Ts;
        }
    }
    return kInputNone;
}

int ClassifyM2tsPacket(std::span<const std::uint8_t, 188> b) {
    unsigned pid = unsigned(b[5] & 0x1F) << 8 | b[6];
    unsigned control = (b[7] >> 4) & 3;
    unsigned table = b[9];
    if ((pid == 0x0000 && control == 1 && table == 0x00) || (pid == 0x0100 && control == 1 && table == 0x02) ||
        (pid == 0x001F && control == 1 && table == 0x7F) || (pid == 0x1001 && control == 2))
        return kInputM2ts;
    return kInputNone;
}

int ClassifyEsBlock(std::span<const std::uint8_t, 188> b) {
    for (std::size_t i = 0; i <= 183; ++i) {
        if (At(b, i, {0, 0, 1, 0x0F}))
            return kInputVc1Es;
        if (At(b, i, {0, 0, 1, 0xB3}))
            return kInputMpeg2Es;
        if (AvcSpsAt(b, i))
            return kInputAvcEs;
    }
    return kInputNone;
}

int ClassifyBlock(std::span<const std::uint8_t, 188> b, bool& final) {
    final = false;
    if (b[0] == 0x47)
        return ClassifyTsPacket(b);
    if (b[4] == 0x47)
        return ClassifyM2tsPacket(b);
    bool es = At(b, 0, {0, 0, 1, 0x0F}) || At(b, 0, {0, 0, 0, 1});
    for (std::size_t i = 0; i <= 6 && !es; ++i)
        es = At(b, i, {0, 0, 1, 0xB3});
    if (es)
        return ClassifyEsBlock(b);
    final = true;
    if (At(b, 0, {'B', 'M'}))
        return kInputBmp;
    if (At(b, 0, {0xFF, 0xD8, 0xFF}))
        return kInputJpeg;
    if (At(b, 0, {0, 0, 1, 0xBA}))
        return kInputProgramStream;
    return kInputNone;
}

int CountPictureFiles(const std::string& folder) {
    if (folder.empty())
        return 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return 0;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        std::FILE* f = std::fopen(e.path().c_str(), "rb");
        if (!f)
            continue;
        std::uint8_t head[192] = {};
        std::size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        if ((n >= 2 && head[0] == 'B' && head[1] == 'M') || (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF))
            ++count;
    }
    return count;
}

int MenuNameKind(const std::string& name) {
    static const char* const kAlwaysOn[] = {"Always_On_Menu", "AlwaysOn_Menu",  "Always_OnMenu", "AlwaysOnMenu",
                                            "Always On Menu", "Always_On Menu", "Always On_Menu", "AlwaysOn Menu",
                                            "Always OnMenu",  "Always-On Menu", "Always-OnMenu"};
    static const char* const kPopup[] = {"Popup_Menu", "Popup Menu", "PopupMenu", "Pop-up Menu", "Pop-upMenu"};
    static const char* const kSubtitle[] = {"Subtitles", "Subtitle"};
    for (const char* n : kAlwaysOn)
        if (!strcasecmp(name.c_str(), n))
            return kInputAlwaysOnMenu;
    for (const char* n : kPopup)
        if (!strcasecmp(name.c_str(), n))
            return kInputPopupMenu;
    for (const char* n : kSubtitle)
        if (!strcasecmp(name.c_str(), n))
            return kInputTextSubtitle;
    return 0;
}

int ClassifyTitleInput(const std::string& videoPath, const std::string& audioPath) {
    std::error_code ec;
    if (!videoPath.empty() && std::filesystem::is_regular_file(videoPath, ec)) {
        std::FILE* f = std::fopen(videoPath.c_str(), "rb");
        if (f) {
            std::array<std::uint8_t, 192> block;
            int kind = kInputNone;
            // A stream of source packets is examined packet by packet (192 bytes), so that every
            // block has its sync byte where the source-packet test looks for it.
            std::size_t unit = 188;
            for (std::uint64_t read = 0; read < kClassifyPrefixBytes; read += unit) {
                if (std::fread(block.data(), 1, unit, f) != unit)
                    break;
                if (read == 0 && block[0] != 0x47 && block[4] == 0x47) {
                    unit = 192;
                    if (std::fread(block.data() + 188, 1, 4, f) != 4)
                        break;
                }
                bool final = false;
                kind = ClassifyBlock(std::span<const std::uint8_t, 188>(block.data(), 188), final);
                if (kind != kInputNone || final)
                    break;
            }
            std::fclose(f);
            return kind;
        }
    }
    if (CountPictureFiles(videoPath) > 0)
        return kInputPictureFolder;
    if (int menu = MenuNameKind(videoPath); menu > 0)
        return menu;
    if (!audioPath.empty() && std::filesystem::is_regular_file(audioPath, ec)) {
        if (std::FILE* f = std::fopen(audioPath.c_str(), "rb")) {
            std::fclose(f);
            return kInputAudioOnly;
        }
    }
    return kInputNone;
}

} // namespace oltaric
