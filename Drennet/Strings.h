// The player's string table: its German texts by id.
#pragma once

#include <QString>

namespace drennet {

inline constexpr int IDS_CAPTION = 128;      // the window caption
inline constexpr int IDS_CLIP_LIST = 129;    // the clip page's title
inline constexpr int IDS_BACK = 130;
inline constexpr int IDS_NEXT = 131;
inline constexpr int IDS_CANNOT_PLAY = 132;  // "%s": the file
inline constexpr int IDS_NO_DECODERS = 133;
inline constexpr int IDS_NO_COMPONENTS = 134;
inline constexpr int IDS_APP_TITLE = 57344;  // the application title

// The text of an id; empty for an id the table does not hold.
QString LoadString(int id);
// The text with "%s" replaced by `arg` (nothing in `arg` is read as a placeholder).
QString FormatString(int id, const QString& arg);

} // namespace drennet
