// One run of the real lanterna binary, headless, driven by a script: started, watched through
// its output while it runs, and finished with its exit status.
#pragma once

#include <string>
#include <vector>

#include "ChildProcess.h"

class GameRun {
public:
    // `outputPath` receives everything the game prints.
    explicit GameRun(std::string outputPath) : m_outputPath(std::move(outputPath)) {}

    bool start(const std::vector<std::string>& options);
    // In a window, on the display the environment names.
    bool startInWindow(const std::vector<std::string>& options);
    // True once the game has printed a line holding `text`, false after `seconds` of wall time.
    bool waitForLine(const std::string& text, double seconds);
    // The exit status once the game has ended.
    int finish() { return m_process.wait(); }
    // Ends the run now (SIGTERM); its exit status.
    int stop() { return m_process.stop(); }
    pid_t pid() const { return m_process.pid(); }
    std::string output() const { return readFile(m_outputPath); }

private:
    std::string m_outputPath;
    ChildProcess m_process;
};
