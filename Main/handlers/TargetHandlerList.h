// The list of the ten format handlers, in the order that is also the format number.
#pragma once

#include "handlers/TargetHandler.h"

#include <memory>
#include <vector>

using TargetHandlerList = std::vector<std::unique_ptr<CTargetHandler>>;

enum TargetFormat {
    FORMAT_MPEG2 = 0,
    FORMAT_MPEG4,
    FORMAT_FLV,
    FORMAT_3GP,
    FORMAT_QUICKTIME,
    FORMAT_AVI,
    FORMAT_WMV,
    FORMAT_WAV,
    FORMAT_M4A,
    FORMAT_MP3,
    FORMAT_COUNT
};

std::unique_ptr<TargetHandlerList> CreateTargetHandlerList();
void DeleteTargetHandlerList(std::unique_ptr<TargetHandlerList> list);
