/*
 * Keeps one time per benchmark while passing the results on to the usual console output, then
 * divides two of the times kept. printRatio reads what ReportRuns stored, so it has something to
 * print only after the runs.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <utility>

namespace graphics_bench {

RatioReporter::RatioReporter(std::string engineName, std::string plainName, Clock clock, std::string caption, std::string goal)
    : m_engineName(std::move(engineName)),
      m_plainName(std::move(plainName)),
      m_clock(clock),
      m_caption(std::move(caption)),
      m_goal(std::move(goal)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const double perFrame = m_clock == Clock::Wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        // Repetitions share a name: the first fills the entry and the rest leave it, until the
        // median arrives and overwrites it.
        if (run.run_type == Run::RT_Iteration && !m_perFrame.contains(run.run_name.function_name)) {
            m_perFrame[run.run_name.function_name] = perFrame;
        } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            m_perFrame[run.run_name.function_name] = perFrame;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::printRatio() const {
    const auto engine = m_perFrame.find(m_engineName);
    const auto plain = m_perFrame.find(m_plainName);
    // A missing or zero time prints nothing.
    if (engine != m_perFrame.end() && plain != m_perFrame.end() && plain->second > 0) {
        std::printf("%s: %.3f (%s)\n", m_caption.c_str(), engine->second / plain->second, m_goal.c_str());
    }
}

}  // namespace graphics_bench
