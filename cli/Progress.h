#pragma once

#include <chrono>
#include <cstdint>

namespace tolvane::cli {

// A bar on standard error, only on a terminal and only once the scan has
// taken a second.
class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void operator()(std::int64_t done, std::int64_t total);

private:
    bool m_shown;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_begin;
};

}
