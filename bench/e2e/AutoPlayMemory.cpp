// Resident memory of a long headless auto-play in --fast against a local lanterna-server: the
// game enters play, finishes the guide, turns auto-spin on and plays until the time is up; its
// resident and peak resident sizes are printed at the marks (minutes, the last one ends the run).
//
//     e2e_autoplay_memory [MARK_MINUTES...]     (default: 1 5 10)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GameLog.h"
#include "GameRun.h"
#include "GameScripts.h"
#include "ServerChild.h"
#include "TempFolder.h"

namespace {

// A "VmRSS:" or "VmHWM:" figure of /proc/PID/status, in kB; -1 when it cannot be read.
long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> marks;
    for (int i = 1; i < argc; ++i) {
        marks.push_back(std::atof(argv[i]));
    }
    if (marks.empty()) {
        marks = {1, 5, 10};
    }
    TempFolder folder;
    // Enough coins that auto-spin never runs short.
    ServerChild server(folder.path(), {"--start_credits", "1000000000000"});
    if (!server.start()) {
        std::fprintf(stderr, "lanterna-server did not start:\n%s\n", server.log().c_str());
        return 1;
    }
    std::ofstream(folder.path() + "lanterna.json") << R"({"account_url": ")" << server.accountUrl() << R"("})";
    std::ofstream(folder.path() + "script.txt") << game_scripts::kEnterGame << game_scripts::kGuide
                                                << game_scripts::kSpinPlayed << game_scripts::kAutoSpin << "wait 1000000000\n";
    GameRun run(folder.path() + "game.log");
    if (!run.start({"--fast", "--data-dir", folder.path() + "player", "--config", folder.path() + "lanterna.json",
                    "--script", folder.path() + "script.txt"})) {
        std::fprintf(stderr, "lanterna did not start\n");
        return 1;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::printf("%8s %12s %12s %10s\n", "minutes", "rss_kB", "peak_rss_kB", "spins");
    for (const double mark : marks) {
        std::this_thread::sleep_until(begin + std::chrono::duration<double>(mark * 60));
        const long rss = statusKilobytes(run.pid(), "VmRSS:");
        const long peak = statusKilobytes(run.pid(), "VmHWM:");
        const int spins = countLines(run.output(), "spinCount=");
        std::printf("%8.1f %12ld %12ld %10d\n", mark, rss, peak, spins);
        std::fflush(stdout);
        if (rss < 0) {
            std::fprintf(stderr, "the game ended early:\n%s\n", run.output().c_str());
            return 1;
        }
    }
    run.stop();
    return 0;
}
