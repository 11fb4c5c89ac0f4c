// Row bands on a few threads.
#include "editing/RowBands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace editing {

namespace {
// Enough for the conversions of one HD picture to keep pace with the encoder; more threads only
// take cores from it.
constexpr int kMaxBands = 4;
constexpr int kMinRowsPerBand = 64;
} // namespace

void ForRowBands(int rows, const std::function<void(int first, int end)>& job) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::clamp(std::min(cores, rows / kMinRowsPerBand), 1, kMaxBands);
    if (bands <= 1) {
        job(0, rows);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(bands - 1));
    const int per = (rows + bands - 1) / bands;
    for (int b = 1; b < bands; ++b) {
        const int first = b * per, end = std::min(rows, first + per);
        if (first < end)
            threads.emplace_back([&job, first, end] { job(first, end); });
    }
    job(0, std::min(rows, per));
    for (std::thread& t : threads)
        t.join();
}

} // namespace editing
