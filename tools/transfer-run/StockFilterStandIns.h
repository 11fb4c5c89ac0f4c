// Stand-ins for the platform's File Source (Async) and File Writer, registered only while the
// media-graph layer provides neither, so that transfers can run headless now; the graph layer's
// own filters take over as soon as they exist.
#pragma once

// Registers the stand-ins for the classes that cannot be created yet.
void RegisterStockFilterStandIns();
