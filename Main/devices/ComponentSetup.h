// Makes the graph manager, the stock filters, the codec components, the ASF writer and the media-information object
// creatable by class identifier in this program. Call once at start-up; again does no harm.
#pragma once

void RegisterTransferComponents();
