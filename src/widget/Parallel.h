#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace nerith::planet {

// Runs `work(row)` for every row, on `threads` threads (the calling one among them) or on all
// cores. Rows are independent, so the result does not depend on how they are shared out.
// `stop`, where given, is looked at before each row: once it is set the rest is left undone.
// Says whether every row was done.
template <typename Work>
bool forEachRow(int rows, Work work, unsigned threads = 0,
                const std::atomic<bool> *stop = nullptr) {
    const unsigned cores = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    const unsigned count = threads == 0 ? cores : std::min(threads, cores);
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    const auto share = [&work, &stopped, rows, count](unsigned t) {
        for (int row = static_cast<int>(t); row < rows && !stopped();
             row += static_cast<int>(count))
            work(row);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < count; ++t)
        helpers.emplace_back(share, t);
    share(0);
    for (std::thread &helper : helpers)
        helper.join();
    return !stopped();
}

} // namespace nerith::planet
