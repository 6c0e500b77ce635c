#pragma once

#include <QString>
#include <functional>
#include <vector>

// How long the work took, in milliseconds.
double timed(const std::function<void()>& work);

// Times of repeated steps, in milliseconds, and their order statistics.
class FrameTimes
{
public:
    void add(double ms) { m_ms.push_back(ms); }
    void add(const FrameTimes& more)
    {
        m_ms.insert(m_ms.end(), more.m_ms.begin(), more.m_ms.end());
    }
    int count() const { return int(m_ms.size()); }
    double percentile(double p) const;
    double median() const { return percentile(0.5); }
    double sum() const;
    // "median 3.10 ms  p90 4.20 ms  max 9.00 ms"
    QString summary() const;

private:
    std::vector<double> m_ms;
};
