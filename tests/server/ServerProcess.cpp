#include "ServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace server::test {
namespace {

constexpr std::string_view kListening = "lanterna-server listening on http://127.0.0.1:";

}  // namespace

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& flags) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Each on ports of its own, its operator endpoints too.
    std::vector<std::string> words = {binary, "--port", "0", "--operator_address", "127.0.0.1:0"};
    words.insert(words.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const int spawned = posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + binary);
    }
    m_reader = std::thread([this, fd = pipeEnds[0]] {
        FILE* log = fdopen(fd, "r");
        char buffer[4096];
        while (fgets(buffer, sizeof(buffer), log)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
            }
            const std::lock_guard lock(m_mutex);
            if (m_port == 0 && line.rfind(kListening, 0) == 0) {
                m_port = std::atoi(line.c_str() + kListening.size());
                m_listening.notify_all();
            }
            m_lines.push_back(std::move(line));
        }
        fclose(log);
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_listening.notify_all();
    });
    std::unique_lock lock(m_mutex);
    m_listening.wait(lock, [this] { return m_port != 0 || m_ended; });
    if (m_port == 0) {
        std::string last = m_lines.empty() ? "nothing" : m_lines.back();
        lock.unlock();
        stop();
        throw std::runtime_error("lanterna-server did not start: " + last);
    }
}

ServerProcess::~ServerProcess() { stop(); }

std::vector<std::string> ServerProcess::logLines() const {
    const std::lock_guard lock(m_mutex);
    return m_lines;
}

void ServerProcess::kill() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
    }
    stop();
}

int ServerProcess::stop() {
    int status = -1;
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    if (m_reader.joinable()) {
        m_reader.join();
    }
    return status;
}

}  // namespace server::test
