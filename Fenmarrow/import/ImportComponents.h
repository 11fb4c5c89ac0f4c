// The media-graph components a transcode creates (graph manager, stock filters and decoders, the
// codec components, the ASF writer), made creatable by class identifier in this process.
#pragma once

namespace fenmarrow {
void RegisterImportComponents();
}
