// The view's side of clip import: a file imported onto a track at a position as one undoable
// change ("Importar archivo"), and the same at the multitrack control's selected track and
// cursor, as audio unless the video track (0) is selected. The view's import command, a file
// dropped on the multitrack view, a file opened in the media browser and the tool's `import=`
// edit command all end here.
#pragma once

#include "MultitrackState.h"
#include "VideoDoc.h"

#include <string>

namespace fenmarrow {

// False when the import gave no source (it has told the user why) or the track does not exist.
bool ImportClip(CVideoDoc& doc, long track, LONGLONG position, const std::string& path, bool audio);
bool ImportFileAtCursor(CVideoDoc& doc, MultitrackState& state, const std::string& path);

} // namespace fenmarrow
