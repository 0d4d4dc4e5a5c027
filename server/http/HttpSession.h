// One client connection of the HTTP front, from accept to close. Its steps run on the thread of
// its I/O context or, while a request is at work, on that request's game-work thread, never on
// both at once: the connection has no operation pending while its request is at work, so the
// game-work thread writes the answer and waits for the next request itself, and an I/O thread
// is woken only when the client sends.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "core/AddressLimit.h"
#include "core/Log.h"
#include "http/HttpFront.h"
#include "http/RequestHead.h"

namespace server {

// What every connection shares: the limits, the handler, the log and the game-work threads.
struct SessionContext {
    size_t maxHeaderBytes;
    int maxHeaderFields;
    std::chrono::milliseconds idleTimeout;
    std::chrono::milliseconds requestTimeout;
    FrontHandler handler;
    LogSink log;
    boost::asio::thread_pool* work;  // the game-work threads
    OpenPerAddress* perAddress;      // connections being served per client address
    FrontFigures figures;
    std::atomic<bool> draining{false};  // new requests are refused, so the process can end
    // steady_clock ticks of the newest request taken in; a drain waits for a quiet spell.
    std::atomic<int64_t> lastRequestAt{0};
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    // `socket` belongs to an I/O context that one thread runs; `address` is its client's.
    HttpSession(boost::asio::ip::tcp::socket socket, std::string address, SessionContext& context);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Reads and answers requests until the client leaves, idles or breaks a limit; a session
    // counted in its address's share gives its place back when it ends.
    void serve(bool countedForAddress);
    // Answers 503 without reading a request, then closes.
    void refuseBusy();

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void startRequest();
    void parseBuffered();
    void readMore();
    void onHead();
    void dispatch();
    // Answers a request the front refuses itself, with a log line.
    void refuse(int httpStatus, const char* status, bool keepAlive);
    void prepare(int httpStatus, std::string body, bool keepAlive,
                 const std::string& contentType = "application/json", const std::string& authenticate = {});
    // Writes what the socket takes at once, then the rest asynchronously.
    void send(bool keepAlive);
    void sendRest(bool keepAlive);
    void onSent(bool keepAlive);
    // The handler's answer is out, or can no longer go out: the request is no longer at work.
    void endWork();
    // Half-closes, then reads and drops what the client still sends for a moment, so that it
    // reads the answer rather than a reset.
    void closeGently();
    void drain();
    // Starts an operation that the connection's close ends at `deadline`, unless the deadline is
    // moved or dropped first.
    template <typename Start>
    void withDeadline(TimePoint deadline, const Start& start);
    void armDeadline(TimePoint deadline);
    void dropDeadline();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_timer;
    // Which deadline is in force: a timer that fires after it was moved finds another number.
    uint64_t m_deadlineNumber = 0;
    std::mutex m_socketMutex;  // the deadline's close against starting an operation
    SessionContext& m_context;
    std::string m_address;
    bool m_counted = false;
    bool m_countedForAddress = false;
    bool m_atWork = false;  // from dispatch until the answer is out
    boost::beast::flat_buffer m_buffer;
    std::optional<RequestHead> m_head;
    std::optional<TimePoint> m_requestDeadline;  // once a request's first byte is in
    TimePoint m_lingerEnd;
    boost::beast::http::response<boost::beast::http::string_body> m_response;
    std::optional<boost::beast::http::response_serializer<boost::beast::http::string_body>> m_serializer;
    std::array<char, 4096> m_discard{};
};

}  // namespace server
