// A lanterna-server process of its own, started with the given flags on a free port; its log is
// drained on a thread (every request writes a line) and kept. Ended with SIGTERM.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server::test {

class ServerProcess {
public:
    // Throws std::runtime_error when it does not come up listening.
    ServerProcess(const std::string& binary, const std::vector<std::string>& flags);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    std::vector<std::string> logLines() const;
    // Stops it and returns its exit status.
    int stop();
    // Ends it at once with SIGKILL, as a crash or a power cut of its host would, and waits for it.
    void kill();

private:
    pid_t m_pid = -1;
    int m_port = 0;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::condition_variable m_listening;
    bool m_ended = false;  // its log closed: the process is gone
    std::vector<std::string> m_lines;
};

}  // namespace server::test
