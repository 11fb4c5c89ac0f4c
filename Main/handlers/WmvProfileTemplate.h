// The Windows Media profile template (the "XML" resource 10075) and its size substitution.
#pragma once

#include <string>

// The template's bytes: plain 8-bit text with carriage-return line breaks.
const std::string& WmvProfileTemplate();
// The template with every "%width%" and "%height%" replaced by the decimal size.
std::string MakeWmvProfileText(long width, long height);
