#include "GameRun.h"

#include <chrono>
#include <thread>

bool GameRun::start(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {LANTERNA_HOST_BINARY, "--headless"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return m_process.start(arguments, m_outputPath);
}

bool GameRun::startInWindow(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {LANTERNA_HOST_BINARY};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return m_process.start(arguments, m_outputPath);
}

bool GameRun::waitForLine(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (output().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // One last look catches text printed during the final sleep, and lets a limit of zero still
    // check once.
    return output().find(text) != std::string::npos;
}
