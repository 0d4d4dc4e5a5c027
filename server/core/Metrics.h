// Figures for the operator's monitoring: counters and histograms kept in atomics, so that the
// request path only adds, and a writer of the Prometheus text exposition format for the scrape.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace server {

// Latencies in seconds, from 50 microseconds to 2.5 seconds.
class LatencyHistogram {
public:
    static constexpr std::array<double, 14> kBounds = {0.00005, 0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                                       0.01,    0.025,  0.05,    0.1,    0.25,   1.0,   2.5};

    void observe(int64_t microseconds);

    // Cumulative counts per bound (the last one is +Inf, every observation), and the sum.
    std::array<uint64_t, kBounds.size() + 1> cumulativeCounts() const;
    double sumSeconds() const { return static_cast<double>(m_sumMicroseconds.load()) / 1e6; }

private:
    std::array<std::atomic<uint64_t>, kBounds.size() + 1> m_counts{};  // per bucket, not cumulative
    std::atomic<uint64_t> m_sumMicroseconds{0};
};

using Labels = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Appends metric families to one text; each family's HELP and TYPE come before its samples.
class MetricsText {
public:
    void family(std::string_view name, std::string_view type, std::string_view help);
    void sample(std::string_view name, Labels labels, double value);
    void sample(std::string_view name, double value) { sample(name, {}, value); }
    void histogram(std::string_view name, Labels labels, const LatencyHistogram& histogram);

    const std::string& text() const { return m_text; }

private:
    void appendLabels(Labels labels, std::string_view extraName = {}, std::string_view extraValue = {});

    std::string m_text;
};

}  // namespace server
