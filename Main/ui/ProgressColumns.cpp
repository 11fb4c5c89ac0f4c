// Column split of the skinned progress bar.
#include "ProgressColumns.h"

#include <algorithm>

int ProgressFillColumns(int width, int low, int high, int position) {
    if (high <= low || width <= 0)
        return 0;
    const long long inner = std::max(0, width - 2);
    const long long x = (static_cast<long long>(position) - low) * inner / (static_cast<long long>(high) - low);
    return static_cast<int>(std::clamp<long long>(x, 0, width));
}
