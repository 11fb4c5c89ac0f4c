// The update server's description of the offered builds: an XML document whose root holds
// "build" elements with the attributes "language", "number" and "date" and a "setupurl" child.
// From the first "build" child of the root on, it and every later sibling element are examined
// in order; those whose language matches (ignoring case) are used, and the last one wins. An
// element without "setupurl" keeps the address of an earlier match.
#pragma once

#include <string>

namespace update {

struct UpdateOffer {
    int build = -1; // -1: no element matched
    std::string setupUrl;
    std::string date;
};

// The build number of a "number" attribute: its leading decimal digits, 0 without any, clamped
// to the largest int.
int LeadingNumber(const char* text);

// False when the text has no root element (the offer is then left as it was).
bool ParseUpdateDescription(const std::string& xml, const std::string& language, UpdateOffer* offer);

} // namespace update
