/*
 * Runs the server as a child process and learns its port from what it prints. start() polls the
 * log for the listening line, keeps the port for later starts and builds the account address from
 * it.
 */
#include "ServerChild.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto kListenLimit = std::chrono::seconds(10);
const std::string kListening = "listening on http://127.0.0.1:";

}  // namespace

ServerChild::ServerChild(std::string folder, std::vector<std::string> settings)
    : m_folder(std::move(folder)), m_settings(std::move(settings)) {}

bool ServerChild::start() {
    stop();
    std::vector<std::string> arguments = {LANTERNA_SERVER_BINARY, "--port", m_port, "--data-dir", m_folder + "server"};
    arguments.insert(arguments.end(), m_settings.begin(), m_settings.end());
    // Each start writes a new file, so the listening line of an earlier start cannot be taken for
    // this one's.
    const std::string log = logPath(++m_starts);
    if (!m_process.start(arguments, log)) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + kListenLimit;
    while (std::chrono::steady_clock::now() < end) {
        const std::string text = readFile(log);
        const std::size_t at = text.find(kListening);
        // The slash after the port shows that the number is complete; a line still being written
        // is read again on the next pass.
        const std::size_t slash = at == std::string::npos ? at : text.find('/', at + kListening.size());
        if (slash != std::string::npos) {
            m_port = text.substr(at + kListening.size(), slash - at - kListening.size());
            m_accountUrl = "http://127.0.0.1:" + m_port + "/";
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_process.stop();
    return false;
}

void ServerChild::stop() { m_process.stop(); }

std::string ServerChild::log() const {
    std::string text;
    for (int start = 1; start <= m_starts; ++start) {
        text += readFile(logPath(start));
    }
    return text;
}

std::string ServerChild::logPath(int start) const { return m_folder + "server-" + std::to_string(start) + ".log"; }
