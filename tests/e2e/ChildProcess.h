// A child process with its standard output and error going to one file; stopped with SIGTERM
// when the owner is done with it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `arguments` (the program first), writing its output to `outputPath` (truncated).
    bool start(const std::vector<std::string>& arguments, const std::string& outputPath);
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // SIGTERM, then waits; the exit status as wait() gives it.
    int stop();
    // Waits for the exit: the exit code, or 128 + the signal that ended it; -1 without a child.
    int wait();

private:
    pid_t m_pid = -1;
};

// The whole of a text file; empty when it cannot be read.
std::string readFile(const std::string& path);
