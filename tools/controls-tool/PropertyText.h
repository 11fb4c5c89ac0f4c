// Property values as controls-tool prints and reads them: integers in decimal, booleans TRUE or
// FALSE, colours as 0x and the COLORREF in eight hex digits (RGB(r,g,b) is also read), strings as
// they are, pictures as "picture WxH" or "none" (a BMP file path is read).
#pragma once

#include "activex/Control.h"

#include <string>

namespace tool {

// NAME=VALUE lines of the control's property map in map order, _cx and _cy first.
std::string PersistedProperties(ax::CControl& control);
// The value of one map entry as text.
std::string EntryText(ax::CControl& control, const ax::MapEntry& e);
// A value for a property of the type; false with a reason when the text does not fit.
bool ParseValue(const std::string& text, ax::VarType type, core::Variant& out, std::string& error);
// Puts NAME=VALUE through IDispatch by name (_cx and _cy set the extent).
bool PutByName(ax::CControl& control, const std::string& name, const std::string& value, std::string& error);
std::string HResultText(HRESULT hr);

} // namespace tool
