/*
 * Computes order statistics over the recorded millisecond samples and times a callable with the
 * steady clock.
 */
#include "bench/mainwindow/FrameTimes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

double FrameTimes::percentile(double p) const
{
    if (m_ms.empty())
        return 0;
    std::vector<double> sorted = m_ms;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank on a 0-based index: with 10 samples, p = 0.9 gives lround(8.1) = 8, the ninth
    // smallest, and p = 1.0 gives 9, the maximum.
    const auto index = std::size_t(std::lround(p * double(sorted.size() - 1)));
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameTimes::sum() const
{
    return std::accumulate(m_ms.begin(), m_ms.end(), 0.0);
}

QString FrameTimes::summary() const
{
    return QStringLiteral("median %1 ms  p90 %2 ms  max %3 ms")
        .arg(median(), 6, 'f', 2)
        .arg(percentile(0.9), 6, 'f', 2)
        .arg(percentile(1.0), 6, 'f', 2);
}

double timed(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
