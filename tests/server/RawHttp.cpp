#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <json/reader.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace server::test {
namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0 because poll takes a negative timeout as "wait forever"; a deadline 5 ms in the
    // past must return at once.
    return static_cast<int>(std::max<int64_t>(0, left));
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

Json::Value RawAnswer::json() const {
    Json::Value value;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(body.data(), body.data() + body.size(), &value, &errors);
    return value;
}

std::string RawAnswer::field(const std::string& lowerName) const {
    const auto it = fields.find(lowerName);
    return it == fields.end() ? "" : it->second;
}

std::string requestText(std::string_view method, std::string_view target, std::string_view extraFields) {
    std::string text(method);
    text.append(" ").append(target).append(" HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // Adds only the blank line that ends the head, so every line in extraFields must bring its own
    // CRLF, as in "Connection: close\r\n". Empty extraFields still gives a complete request.
    text.append(extraFields).append("\r\n");
    return text;
}

RawConnection::RawConnection(int port, const RawOptions& options) {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        return;
    }
    const int yes = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    if (options.receiveBuffer > 0) {
        setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &options.receiveBuffer, sizeof(options.receiveBuffer));
    }
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (inet_pton(AF_INET, options.from, &source.sin_addr) != 1 ||
        bind(m_fd, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) != 0) {
        close(m_fd);
        m_fd = -1;
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // May accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool RawConnection::receive(Clock::time_point deadline) {
    pollfd ready{m_fd, POLLIN, 0};
    // A timeout, a closed connection and an error all come back as false; callers cannot tell them
    // apart.
    if (poll(&ready, 1, remainingMs(deadline)) <= 0) {
        return false;
    }
    char chunk[16384];
    const ssize_t got = recv(m_fd, chunk, sizeof(chunk), 0);
    if (got <= 0) {
        return false;
    }
    m_pending.append(chunk, static_cast<size_t>(got));
    return true;
}

std::optional<RawAnswer> RawConnection::takeAnswer(bool toHead) {
    const size_t headEnd = m_pending.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        return std::nullopt;
    }
    RawAnswer answer;
    const std::string head = m_pending.substr(0, headEnd);
    const size_t firstLineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, firstLineEnd);
    const size_t space = statusLine.find(' ');
    // For "HTTP/1.1 404 Not Found" the space is at 8, so atoi starts at 9 and stops after 404. A
    // line without a space gives 0.
    answer.httpStatus = space == std::string::npos ? 0 : std::atoi(statusLine.c_str() + space + 1);
    size_t at = firstLineEnd == std::string::npos ? head.size() : firstLineEnd + 2;
    while (at < head.size()) {
        // The last field has no CRLF of its own, since head was cut before it. find then returns
        // npos, min turns that into the end of head, and at moves past it, ending the loop.
        const size_t end = std::min(head.find("\r\n", at), head.size());
        const std::string line = head.substr(at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const size_t valueStart = line.find_first_not_of(' ', colon + 1);
            answer.fields[lower(line.substr(0, colon))] = valueStart == std::string::npos ? "" : line.substr(valueStart);
        }
        at = end + 2;
    }
    // An answer to HEAD may state a Content-Length but sends no body, so waiting for those bytes
    // would run into the timeout. Without the field the text is empty and the length 0.
    const size_t length = toHead ? 0 : static_cast<size_t>(std::atoll(answer.field("content-length").c_str()));
    // Nothing has been removed yet, so an incomplete answer is simply parsed again after more
    // bytes arrive. With a 40-byte head and a length of 5, 49 bytes are needed.
    if (m_pending.size() < headEnd + 4 + length) {
        return std::nullopt;
    }
    answer.body = m_pending.substr(headEnd + 4, length);
    // Removes this answer only; bytes of a following one stay for the next call.
    m_pending.erase(0, headEnd + 4 + length);
    return answer;
}

std::optional<RawAnswer> RawConnection::readAnswer(std::chrono::milliseconds timeout, bool toHead) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // The buffer is tried before the socket, because an earlier read may already have brought
        // in this whole answer.
        if (auto answer = takeAnswer(toHead)) {
            return answer;
        }
        if (!receive(deadline)) {
            return std::nullopt;
        }
    }
}

bool RawConnection::closedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, remainingMs(deadline)) <= 0) {
            return false;
        }
        char chunk[4096];
        // Both an orderly end (0) and a reset (negative) count as closed. Data that arrives first
        // is read and thrown away, so answers cannot be read afterwards.
        if (recv(m_fd, chunk, sizeof(chunk), 0) <= 0) {
            return true;
        }
    }
    return false;
}

int RawConnection::localPort() const {
    sockaddr_in local{};
    socklen_t size = sizeof(local);
    return getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size) == 0 ? ntohs(local.sin_port) : 0;
}

size_t RawConnection::sendWithoutReading(std::string_view bytes, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    size_t sent = 0;
    while (sent < bytes.size()) {
        pollfd ready{m_fd, POLLOUT, 0};
        if (poll(&ready, 1, remainingMs(deadline)) <= 0 || !(ready.revents & POLLOUT)) {
            break;
        }
        const ssize_t put = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put <= 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            break;
        }
        sent += put > 0 ? static_cast<size_t>(put) : 0;
    }
    return sent;
}

bool RawConnection::resetWithin(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // POLLIN would wake at once for the answers waiting; only the end is waited for.
        pollfd ready{m_fd, POLLRDHUP, 0};
        if (poll(&ready, 1, remainingMs(deadline)) <= 0) {
            return false;
        }
        if (ready.revents & (POLLERR | POLLHUP | POLLRDHUP)) {
            return true;
        }
    }
}

std::optional<RawAnswer> RawConnection::flood(std::string_view head, std::string_view filler, int64_t maxBytes,
                                              std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    if (!send(head)) {
        return std::nullopt;
    }
    int64_t sent = 0;
    while (Clock::now() < deadline) {
        if (auto answer = takeAnswer(false)) {
            return answer;
        }
        // Once maxBytes is reached, only input is awaited; a writable socket would otherwise wake
        // poll at once, over and over.
        pollfd ready{m_fd, static_cast<short>(sent < maxBytes ? POLLIN | POLLOUT : POLLIN), 0};
        if (poll(&ready, 1, remainingMs(deadline)) <= 0) {
            break;
        }
        // Input comes before more filler, so an early answer stops the flood. When the connection
        // ends, the answer may already be complete in the buffer.
        if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
            if (!receive(deadline)) {
                return takeAnswer(false);
            }
            continue;
        }
        // Writable means room for some bytes, not for all of filler, so a blocking send could hang
        // past the deadline. After a partial write the next one starts again at the beginning of
        // filler.
        const ssize_t put = ::send(m_fd, filler.data(), filler.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            sent += put;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // Refused: what the server answered may still be waiting to be read.
            receive(Clock::now() + std::chrono::milliseconds(200));
            return takeAnswer(false);
        }
    }
    return takeAnswer(false);
}

int64_t residentBytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters of "VmRSS:"; the kernel reports kB, so 2048 becomes 2097152
            // bytes. The result is 0 when the process is gone.
            return std::atoll(line.c_str() + 6) * 1024;
        }
    }
    return 0;
}

}  // namespace server::test
