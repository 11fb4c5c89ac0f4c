// RowBands: runs a job over the rows of a picture in a few bands at once (each band on its own
// thread, the first on the caller's), for the per-pixel loops of the composition. The job must
// write only its own rows; the result is the same as one pass from top to bottom.
#pragma once

#include <functional>

namespace editing {

// Calls job(first, end) for consecutive bands covering [0, rows) and returns when all are done.
void ForRowBands(int rows, const std::function<void(int first, int end)>& job);

} // namespace editing
