// Registration of the ASF writer with the media graph's filter factory and catalog (and the COM
// class table where it is linked). Call once at start-up; again does no harm.
#pragma once

namespace codecs {
void RegisterAsfWriter();
} // namespace codecs
