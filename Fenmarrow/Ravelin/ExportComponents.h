// The components an export creates (graph manager, stock filters, encoders, multiplexers, the ASF
// writer), made creatable in this library's process as the main program does for its transfers.
#pragma once

namespace ravelin {
void RegisterExportComponents();
}
