// What the frame benchmarks share: a console reporter that keeps each benchmark's time per frame
// (the median with --benchmark_repetitions, else the single run) and prints the engine's time
// over the plain SDL loop's after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace graphics_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Wall, MainThreadCpu };

    // Prints "<caption>: <engine / plain> (<goal>)".
    RatioReporter(std::string engineName, std::string plainName, Clock clock, std::string caption, std::string goal);

    void ReportRuns(const std::vector<Run>& runs) override;
    void printRatio() const;

private:
    std::string m_engineName;
    std::string m_plainName;
    Clock m_clock;
    std::string m_caption;
    std::string m_goal;
    std::map<std::string, double> m_perFrame;
};

}  // namespace graphics_bench
