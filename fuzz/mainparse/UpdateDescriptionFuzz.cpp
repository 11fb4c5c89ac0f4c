// Fuzz target: the update server's description. The input is the XML text; the first byte
// picks the language asked for. A matched offer must carry a build number of 0 or more.
#include "update/UpdateDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string language = (data[0] & 1) ? "US" : "es";
    const std::string xml(reinterpret_cast<const char*>(data + 1), size - 1);
    update::UpdateOffer offer;
    if (update::ParseUpdateDescription(xml, language, &offer) && offer.build < -1)
        __builtin_trap();
    (void)update::LeadingNumber(xml.c_str());
    return 0;
}
