// Property puts by name through IDispatch, as a dialog editor sets a control's properties before
// it stores the control's initialisation data (unknown names are ignored), and the record made so.
#pragma once

#include "com/Dispatch.h"

#include "core/Types.h"

#include <QImage>

#include <functional>
#include <vector>

namespace controls {

void PutByName(IDispatch* d, const char16_t* name, VARIANT v);
void PutInt(IDispatch* d, const char16_t* name, long long v);
void PutBool(IDispatch* d, const char16_t* name, bool v);
void PutText(IDispatch* d, const char16_t* name, const char16_t* text);
void PutColour(IDispatch* d, const char16_t* name, COLORREF c);
// The image as a 24-bit bitmap picture.
void PutPicture(IDispatch* d, const char16_t* name, const QImage& img);

// The initialisation-data record of a control of the class made by `create`, set up by `set` and
// saved; empty when the control cannot be made or saved.
std::vector<BYTE> SetUpRecord(const std::function<HRESULT(REFIID, void**)>& create, uint16_t id,
                              const std::function<void(IDispatch*)>& set);

} // namespace controls
