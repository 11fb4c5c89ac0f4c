// The document the tool opens projects into: the program's document, with audio clips decoded
// by FFmpeg into the tool's own clip object (the audio engine's import is not loaded here).
#pragma once
#include "VideoDoc.h"

namespace fenmarrow::tool {

class CToolDoc : public CVideoDoc {
public:
    using CVideoDoc::CVideoDoc;
    ComPtr<ITimelineSource> ImportAudio(const std::string& path) override;
};

} // namespace fenmarrow::tool
