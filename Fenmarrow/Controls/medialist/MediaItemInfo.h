// The details text of a media browser item: a video's size and length through the media
// detector, an audio file's title and artist through the audio tag reader (empty without one),
// "Folder" for a folder.
#pragma once

#include "medialist/MediaListLayout.h"

namespace controls::medialist {

std::string MediaItemInfo(const std::string& path, ItemKind kind);

} // namespace controls::medialist
