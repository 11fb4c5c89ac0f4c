// The value coding of title descriptors: values are percent-encoded so that a path or a label
// containing "&", "=", "%" or non-ASCII characters survives the trip.
#pragma once

#include <string>
#include <string_view>

namespace dvd {

std::string EncodeDescriptorValue(std::string_view value);
// Decodes %XX escapes; a '%' not followed by two hex digits stands for itself.
std::string DecodeDescriptorValue(std::string_view value);

} // namespace dvd
