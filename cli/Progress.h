#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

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

    // A line of its own in the bar's place ("\r" before, the rest of the
    // line cleared), under the same rules, at most ten times a second.
    // Safe from several threads: a call while another draws is skipped.
    void Line(const std::string& text);

    std::chrono::steady_clock::duration Elapsed() const { return std::chrono::steady_clock::now() - m_begin; }

private:
    bool m_shown;
    std::mutex m_drawing;
    std::chrono::steady_clock::time_point m_lastLine {};
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_begin;
};

}
