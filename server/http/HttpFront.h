// The HTTP/1.1 front: I/O threads multiplex every connection on non-blocking sockets, and a pool
// of game-work threads answers the requests, so a slow or idle client holds a few kilobytes and
// no thread. Only GETs reach the handler; the front itself refuses other methods (405), bodies
// (413), oversized heads (431), malformed requests (400) and connections beyond the cap or beyond
// an address's share (503).
// Pipelined requests are answered one after the other, in order.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"

namespace server {

// What the handler answers: an HTTP code and a JSON body.
struct FrontAnswer {
    int httpStatus = 200;
    std::string body;
};

// Answers the target (path and query as sent) of a GET from the client at `address`; runs on a
// game-work thread.
using FrontHandler = std::function<FrontAnswer(std::string target, const std::string& address)>;

class HttpFront {
public:
    // Binds and listens at once (connections wait in the backlog until run()); throws
    // std::runtime_error when the address cannot be had.
    HttpFront(const Settings& settings, FrontHandler handler, LogSink log);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    int port() const;
    // Serves on the calling thread and the other I/O threads until stop().
    void run();
    // Stops serving and waits for the game work under way; safe from any thread, more than once.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace server
