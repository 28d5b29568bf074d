/*
 * Draws progress on one line of standard error, either as a bar or as a caller's text, and wipes
 * that line on destruction if anything was drawn.
 */
#include "Progress.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace tolvane::cli {

ProgressBar::ProgressBar()
    : m_shown(::isatty(STDERR_FILENO) == 1)
    , m_begin(std::chrono::steady_clock::now())
{
}

ProgressBar::~ProgressBar()
{
    if (m_drawn)
        std::fputs("\r\x1b[K", stderr);
}

void ProgressBar::operator()(std::int64_t done, std::int64_t total)
{
    if (!m_shown || total == 0 || std::chrono::steady_clock::now() - m_begin < std::chrono::seconds(1))
        return;
    constexpr int Width = 30;
    // Multiplying first keeps the fraction: 250 of 1000 gives 7 of 30 marks and 25%. `done` must
    // lie between 0 and `total`, or a string length below would be negative before its cast.
    const int filled = static_cast<int>(Width * done / total);
    std::fprintf(stderr, "\rscan [%s%s] %3d%% %lld/%lld values", std::string(static_cast<std::size_t>(filled), '#').c_str(),
        std::string(static_cast<std::size_t>(Width - filled), '.').c_str(), static_cast<int>(100 * done / total), static_cast<long long>(done),
        static_cast<long long>(total));
    std::fflush(stderr);
    m_drawn = true;
}

void ProgressBar::Line(const std::string& text)
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_shown || now - m_begin < std::chrono::seconds(1))
        return;
    // The lock comes before the look at m_lastLine, which other threads may be writing; a busy
    // lock costs the caller no wait.
    std::unique_lock lock(m_drawing, std::try_to_lock);
    if (!lock || now - m_lastLine < std::chrono::milliseconds(100))
        return;
    m_lastLine = now;
    std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
    std::fflush(stderr);
    m_drawn = true;
}

}
