#pragma once

#include <algorithm>
#include <thread>
#include <vector>

// Runs `work(row)` for every row on all cores. Rows are independent, so the result does not
// depend on how they are shared out.
template <typename Work> void forEachRow(int rows, Work work) {
    const unsigned cores = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < cores; ++t) {
        threads.emplace_back([=, &work] {
            for (int row = static_cast<int>(t); row < rows; row += static_cast<int>(cores))
                work(row);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}
