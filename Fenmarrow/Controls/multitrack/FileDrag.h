// The drag of a file path from the media list to the multitrack view: the registered message's
// name, and the process-local block that carries the path (up to 4,096 bytes of UTF-8) and its
// kind. wParam 0 asks whether the control under the cursor takes the path, 1 drops it; a control
// that does not know the message answers 0.
#pragma once

#include "core/Guid.h"
#include "core/Unknown.h"

#include <cstdint>
#include <string>

inline constexpr char kFileDragMessage[] = "{F352DDB0-4BB1-4e3b-AE53-D4FB15EFC403}";
inline constexpr std::size_t kFileDragMaxPath = 4096;
inline constexpr unsigned kFileDragQuery = 0, kFileDragDrop = 1;

struct FileDragBlock {
    std::string path;
    uint16_t kind = 0;
    // False (and nothing stored) for a path longer than the block holds.
    bool Set(const std::string& p, uint16_t k) {
        if (p.size() > kFileDragMaxPath)
            return false;
        path = p;
        kind = k;
        return true;
    }
};

// Answered by the controls that accept a dragged path.
struct IFileDragTarget : IUnknown {
    static constexpr IID kIID = MakeGuid("3C0E8A51-77D2-4B6E-9A0F-5E21B4C8D913");
    virtual long OnFileDrag(unsigned wParam, int x, int y, const FileDragBlock& block) = 0;
};
SUITE_DEFINE_IID(IFileDragTarget);
