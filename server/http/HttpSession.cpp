#include "http/HttpSession.h"

#include <boost/asio/post.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>

#include "http/RequestLog.h"

namespace server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr size_t kReadSize = 4096;
// How long a closing connection may still send before it is cut.
constexpr std::chrono::milliseconds kLinger{1000};

std::string statusBody(const char* status) { return std::string(R"({"status":")") + status + "\"}"; }

}  // namespace

HttpSession::HttpSession(tcp::socket socket, std::string address, SessionContext& context)
    : m_socket(std::move(socket)),
      m_timer(m_socket.get_executor()),
      m_context(context),
      m_address(std::move(address)),
      // The whole head must fit, with room for one more read behind it.
      m_buffer(context.maxHeaderBytes + kReadSize) {
    beast::error_code ignored;
    m_socket.non_blocking(true, ignored);
}

HttpSession::~HttpSession() {
    endWork();
    if (m_counted) {
        --m_context.figures.open;
    }
    if (m_countedForAddress) {
        m_context.perAddress->close(m_address);
    }
}

void HttpSession::serve(bool countedForAddress) {
    m_countedForAddress = countedForAddress;
    m_counted = true;
    ++m_context.figures.open;
    ++m_context.figures.accepted;
    startRequest();
}

void HttpSession::endWork() {
    if (m_atWork) {
        m_atWork = false;
        --m_context.figures.atWork;
    }
}

void HttpSession::refuseBusy() {
    prepare(503, statusBody("server_busy"), false);
    send(false);
}

void HttpSession::armDeadline(TimePoint deadline) {
    const uint64_t number = ++m_deadlineNumber;
    m_timer.expires_at(deadline);
    // A weak hold: a connection that ended waits for no timer to be freed.
    m_timer.async_wait([weak = weak_from_this(), number](beast::error_code error) {
        const auto self = weak.lock();
        if (error || !self) {
            return;
        }
        const std::lock_guard lock(self->m_socketMutex);
        if (self->m_deadlineNumber == number) {
            // The pending read or write ends with an error, and the connection with it.
            beast::error_code ignored;
            self->m_socket.close(ignored);
        }
    });
}

template <typename Start>
void HttpSession::withDeadline(TimePoint deadline, const Start& start) {
    // The deadline's close runs on the I/O thread, while this may run on a game-work thread.
    const std::lock_guard lock(m_socketMutex);
    armDeadline(deadline);
    start();
}

void HttpSession::dropDeadline() {
    const std::lock_guard lock(m_socketMutex);
    ++m_deadlineNumber;
    m_timer.cancel();
}

void HttpSession::startRequest() {
    m_head.emplace(m_context.maxHeaderBytes, m_context.maxHeaderFields);
    m_requestDeadline.reset();
    parseBuffered();
}

void HttpSession::parseBuffered() {
    if (m_buffer.size() > 0) {
        // A slow client gets the request time-out from its first byte on, not from each byte.
        if (!m_requestDeadline) {
            m_requestDeadline = Clock::now() + m_context.requestTimeout;
        }
        beast::error_code error;
        m_buffer.consume(m_head->put(m_buffer.data(), error));
        if (m_head->is_header_done()) {
            onHead();
            return;
        }
        if (error == http::error::header_limit) {
            refuse(431, "headers_too_large", false);
            return;
        }
        if (error && error != http::error::need_more) {
            refuse(400, "bad_request", false);
            return;
        }
    }
    readMore();
}

void HttpSession::readMore() {
    const size_t room = m_buffer.max_size() - m_buffer.size();
    if (room == 0) {
        refuse(431, "headers_too_large", false);
        return;
    }
    withDeadline(m_requestDeadline ? *m_requestDeadline : Clock::now() + m_context.idleTimeout, [&] {
        m_socket.async_read_some(m_buffer.prepare(std::min(room, kReadSize)),
                                 [self = shared_from_this()](beast::error_code error, size_t received) {
                                     // A time-out, a reset or the client's end: nothing to answer.
                                     if (error) {
                                         return;
                                     }
                                     self->m_buffer.commit(received);
                                     self->parseBuffered();
                                 });
    });
}

void HttpSession::onHead() {
    m_context.lastRequestAt = Clock::now().time_since_epoch().count();
    // A body is never read, so its connection cannot go on to a next request.
    const bool reusable = m_head->keep_alive() && !m_head->hasBody();
    if (m_head->method() != http::verb::get) {
        refuse(405, "method_not_allowed", reusable);
        return;
    }
    if (m_head->hasBody()) {
        refuse(413, "body_not_allowed", false);
        return;
    }
    if (m_context.draining.load()) {
        ++m_context.figures.refusedDraining;
        refuse(503, "server_busy", false);
        return;
    }
    dispatch();
}

void HttpSession::dispatch() {
    // The game work has no time-out of its own; the client's wait starts again with the answer.
    dropDeadline();
    m_atWork = true;
    ++m_context.figures.atWork;
    ++m_context.figures.queued;
    FrontRequest request{std::move(m_head->target()), m_address, std::move(m_head->authorization())};
    net::post(*m_context.work, [self = shared_from_this(), request = std::move(request)]() mutable {
        --self->m_context.figures.queued;
        FrontAnswer answer;
        try {
            answer = self->m_context.handler(std::move(request));
        } catch (...) {
            answer.httpStatus = 500;
            answer.body = statusBody("server_error");
        }
        // A request that came in while the drain began is still answered, but its connection ends.
        const bool keepAlive = self->m_head->keep_alive() && !self->m_context.draining.load();
        self->prepare(answer.httpStatus, std::move(answer.body), keepAlive, answer.contentType, answer.authenticate);
        ++self->m_context.figures.answered;
        self->send(keepAlive);
    });
}

void HttpSession::refuse(int httpStatus, const char* status, bool keepAlive) {
    const std::string& method = m_head->methodText();
    const std::string& target = m_head->target();
    m_context.log(requestLogLine(method.empty() ? "-" : method, target.empty() ? "-" : target, httpStatus, status, 0));
    if (httpStatus != 503) {
        ++m_context.figures.refusedMalformed;
    }
    prepare(httpStatus, statusBody(status), keepAlive);
    send(keepAlive);
}

void HttpSession::prepare(int httpStatus, std::string body, bool keepAlive, const std::string& contentType,
                          const std::string& authenticate) {
    m_response = {};
    m_response.version(m_head ? m_head->version() : 11);
    m_response.result(static_cast<unsigned>(httpStatus));
    m_response.set(http::field::content_type, contentType);
    if (!authenticate.empty()) {
        m_response.set(http::field::www_authenticate, authenticate);
    }
    if (httpStatus == 405) {
        m_response.set(http::field::allow, "GET");
    } else if (httpStatus == 503) {
        m_response.set(http::field::retry_after, "1");
    }
    m_response.keep_alive(keepAlive);
    // An answer to HEAD has no body.
    if (!m_head || m_head->method() != http::verb::head) {
        m_response.body() = std::move(body);
    }
    m_response.prepare_payload();
}

void HttpSession::send(bool keepAlive) {
    m_serializer.emplace(m_response);
    beast::error_code error;
    http::write(m_socket, *m_serializer, error);
    if (!error) {
        onSent(keepAlive);
    } else if (error == net::error::would_block) {
        sendRest(keepAlive);
    } else {
        endWork();
    }
}

void HttpSession::sendRest(bool keepAlive) {
    withDeadline(Clock::now() + m_context.requestTimeout, [&] {
        http::async_write(m_socket, *m_serializer,
                          [self = shared_from_this(), keepAlive](beast::error_code error, size_t) {
                              if (!error) {
                                  self->onSent(keepAlive);
                              } else {
                                  self->endWork();
                              }
                          });
    });
}

void HttpSession::onSent(bool keepAlive) {
    endWork();
    if (keepAlive) {
        startRequest();
    } else {
        closeGently();
    }
}

void HttpSession::closeGently() {
    beast::error_code ignored;
    m_socket.shutdown(tcp::socket::shutdown_send, ignored);
    m_lingerEnd = Clock::now() + kLinger;
    drain();
}

void HttpSession::drain() {
    withDeadline(m_lingerEnd, [&] {
        m_socket.async_read_some(net::buffer(m_discard), [self = shared_from_this()](beast::error_code error, size_t) {
            if (!error) {
                self->drain();
            }
        });
    });
}

}  // namespace server
