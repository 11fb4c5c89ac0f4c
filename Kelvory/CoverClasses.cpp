// The class names of the cover file format: "CCanvas", "CDiscCanvas", "CBaseObject",
// "CRectangleObj", "CImageObj", "CTextObj", "CTrackInfo".
#include "CoverClasses.h"

#include "Canvas.h"
#include "DiscCanvas.h"
#include "ImageObj.h"
#include "RectangleObj.h"
#include "TextObj.h"
#include "TrackInfo.h"

namespace kelvory {

void RegisterCoverClasses() {
    for (const CRuntimeClass* c :
         {RUNTIME_CLASS(CCanvas), RUNTIME_CLASS(CDiscCanvas), RUNTIME_CLASS(CBaseObject),
          RUNTIME_CLASS(CRectangleObj), RUNTIME_CLASS(CImageObj), RUNTIME_CLASS(CTextObj),
          RUNTIME_CLASS(CTrackInfo)})
        CRuntimeClass::Register(c);
}

} // namespace kelvory
