#include "ServerChild.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr auto kListenLimit = std::chrono::seconds(10);
const std::string kListening = "listening on http://127.0.0.1:";

bool isFreePort(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) {
        return false;
    }
    const int yes = 1;
    ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return bound;
}

// A free port below the range the kernel hands out by itself: after a stop the server comes back
// on its port, and one of that range may meanwhile have gone to any other connection on the
// machine. Processes start their search at different ports, so two suites rarely meet. "0" (any
// port) when the range leaves no room below it.
std::string portBelowTheEphemeralRange() {
    constexpr int kLowest = 10000;
    int low = 0;
    int high = 0;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
    const int span = low - kLowest;
    if (span < 1000) {
        return "0";
    }
    const int first = static_cast<int>(static_cast<unsigned>(::getpid()) * 7919u % static_cast<unsigned>(span));
    for (int i = 0; i < span; ++i) {
        const int port = kLowest + (first + i) % span;
        if (isFreePort(port)) {
            return std::to_string(port);
        }
    }
    return "0";
}

}  // namespace

ServerChild::ServerChild(std::string folder, std::vector<std::string> settings)
    : m_folder(std::move(folder)), m_settings(std::move(settings)) {}

bool ServerChild::start() {
    stop();
    if (m_port.empty()) {
        m_port = portBelowTheEphemeralRange();
    }
    std::vector<std::string> arguments = {LANTERNA_SERVER_BINARY, "--port", m_port, "--data-dir", m_folder + "server"};
    arguments.insert(arguments.end(), m_settings.begin(), m_settings.end());
    const std::string log = logPath(++m_starts);
    if (!m_process.start(arguments, log)) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + kListenLimit;
    while (std::chrono::steady_clock::now() < end) {
        const std::string text = readFile(log);
        const std::size_t at = text.find(kListening);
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
