#include "core/Metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace server {
namespace {

// Prometheus takes Go's float syntax; integers are written without a fraction.
std::string formatValue(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.9g", value);
    }
    return text;
}

void appendEscaped(std::string& out, std::string_view value) {
    for (const char c : value) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out.push_back(c);
        }
    }
}

}  // namespace

void LatencyHistogram::observe(int64_t microseconds) {
    const double seconds = static_cast<double>(microseconds) / 1e6;
    const auto bucket = std::lower_bound(kBounds.begin(), kBounds.end(), seconds) - kBounds.begin();
    m_counts[static_cast<size_t>(bucket)].fetch_add(1, std::memory_order_relaxed);
    m_sumMicroseconds.fetch_add(static_cast<uint64_t>(std::max<int64_t>(0, microseconds)), std::memory_order_relaxed);
}

std::array<uint64_t, LatencyHistogram::kBounds.size() + 1> LatencyHistogram::cumulativeCounts() const {
    std::array<uint64_t, kBounds.size() + 1> cumulative{};
    uint64_t running = 0;
    for (size_t i = 0; i < cumulative.size(); ++i) {
        running += m_counts[i].load(std::memory_order_relaxed);
        cumulative[i] = running;
    }
    return cumulative;
}

void MetricsText::family(std::string_view name, std::string_view type, std::string_view help) {
    m_text.append("# HELP ").append(name).append(" ").append(help).append("\n");
    m_text.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void MetricsText::appendLabels(Labels labels, std::string_view extraName, std::string_view extraValue) {
    if (labels.size() == 0 && extraName.empty()) {
        return;
    }
    m_text.push_back('{');
    bool first = true;
    const auto add = [&](std::string_view name, std::string_view value) {
        if (!first) {
            m_text.push_back(',');
        }
        first = false;
        m_text.append(name).append("=\"");
        appendEscaped(m_text, value);
        m_text.push_back('"');
    };
    for (const auto& [name, value] : labels) {
        add(name, value);
    }
    if (!extraName.empty()) {
        add(extraName, extraValue);
    }
    m_text.push_back('}');
}

void MetricsText::sample(std::string_view name, Labels labels, double value) {
    m_text.append(name);
    appendLabels(labels);
    m_text.append(" ").append(formatValue(value)).append("\n");
}

void MetricsText::histogram(std::string_view name, Labels labels, const LatencyHistogram& histogram) {
    const auto counts = histogram.cumulativeCounts();
    const std::string bucket = std::string(name) + "_bucket";
    for (size_t i = 0; i < counts.size(); ++i) {
        m_text.append(bucket);
        appendLabels(labels, "le", i < LatencyHistogram::kBounds.size() ? formatValue(LatencyHistogram::kBounds[i]) : "+Inf");
        m_text.append(" ").append(formatValue(static_cast<double>(counts[i]))).append("\n");
    }
    m_text.append(name).append("_sum");
    appendLabels(labels);
    m_text.append(" ").append(formatValue(histogram.sumSeconds())).append("\n");
    m_text.append(name).append("_count");
    appendLabels(labels);
    m_text.append(" ").append(formatValue(static_cast<double>(counts.back()))).append("\n");
}

}  // namespace server
