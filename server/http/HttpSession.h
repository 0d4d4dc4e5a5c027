// One client connection of the HTTP front, from accept to close. Every step runs on the
// connection's strand; only the handler runs elsewhere, on a game-work thread.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/serializer.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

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
    std::atomic<int> open{0};  // connections being served, refusals not counted
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, SessionContext& context);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Reads and answers requests until the client leaves, idles or breaks a limit.
    void serve();
    // Answers 503 without reading a request, then closes.
    void refuseBusy();

private:
    void startRequest();
    void parseBuffered();
    void readMore();
    void onHead();
    void dispatch();
    // Answers a request the front refuses itself, with a log line.
    void refuse(int httpStatus, const char* status, bool keepAlive);
    void prepare(int httpStatus, std::string body, bool keepAlive);
    void send(bool keepAlive);
    void sendFromWorker(bool keepAlive);
    void sendRest(bool keepAlive);
    void onSent(bool keepAlive);
    // Half-closes, then reads and drops what the client still sends for a moment, so that it
    // reads the answer rather than a reset.
    void closeGently();
    void drain();

    boost::beast::tcp_stream m_stream;
    const boost::asio::any_io_executor m_strand;
    SessionContext& m_context;
    bool m_counted = false;
    boost::beast::flat_buffer m_buffer;
    std::optional<RequestHead> m_head;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;  // once a request's first byte is in
    boost::beast::http::response<boost::beast::http::string_body> m_response;
    std::optional<boost::beast::http::response_serializer<boost::beast::http::string_body>> m_serializer;
    std::array<char, 4096> m_discard{};
};

}  // namespace server
