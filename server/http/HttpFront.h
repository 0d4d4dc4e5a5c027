// The HTTP/1.1 front: I/O threads multiplex every connection on non-blocking sockets, and a pool
// of game-work threads answers the requests, so a slow or idle client holds a few kilobytes and
// no thread. Only GETs reach the handler; the front itself refuses other methods (405), bodies
// (413), oversized heads (431), malformed requests (400) and connections beyond the cap or beyond
// an address's share (503).
// Pipelined requests are answered one after the other, in order.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"

namespace server {

// What the handler answers: an HTTP code and a body, JSON unless it says otherwise.
struct FrontAnswer {
    int httpStatus = 200;
    std::string body;
    std::string contentType = "application/json";
    std::string authenticate;  // the WWW-Authenticate field of a 401
};

// A GET as the handler sees it: the target (path and query as sent), the client's address and
// the Authorization field.
struct FrontRequest {
    std::string target;
    std::string address;
    std::string authorization;
};

// Answers a GET; runs on a game-work thread.
using FrontHandler = std::function<FrontAnswer(FrontRequest request)>;

// What the front has done, for the operator's metrics.
struct FrontFigures {
    std::atomic<uint64_t> accepted{0};          // connections taken in to be served
    std::atomic<uint64_t> refusedAtCap{0};      // connections answered 503 at the cap
    std::atomic<uint64_t> refusedDraining{0};   // requests answered 503 while draining
    std::atomic<uint64_t> refusedMalformed{0};  // requests the front refused itself (400, 405, 413, 431)
    std::atomic<uint64_t> answered{0};          // answers of the handler written out
    std::atomic<int> open{0};                   // connections being served
    std::atomic<int> queued{0};                 // requests waiting for a game-work thread
    std::atomic<int> atWork{0};                 // requests from dispatch until their answer is out
};

// What a drain did: requests at work when it began, answered since, refused since (503), and
// those still at work when patience ran out.
struct DrainReport {
    int atWorkWhenBegun = 0;
    uint64_t answered = 0;
    uint64_t refused = 0;
    int unanswered = 0;
    std::chrono::milliseconds took{0};
};

class HttpFront {
public:
    // Binds and listens at once (connections wait in the backlog until run()); throws
    // std::runtime_error when the address cannot be had.
    HttpFront(const Settings& settings, FrontHandler handler, LogSink log);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    int port() const;
    // "host:port" as bound.
    std::string address() const;
    // Serves on the calling thread and the other I/O threads until stop().
    void run();
    // Stops serving and waits for the game work under way; safe from any thread, more than once.
    void stop();
    // Stops accepting and answers every new request on a kept connection with 503 and
    // Connection: close; returns once no request is at work and none has come in for a moment
    // (requests on their way when the drain began are answered, not cut), or once `patience`
    // has passed. Serving goes on (idle connections stay open) until stop().
    DrainReport drain(std::chrono::milliseconds patience);
    bool isDraining() const;
    const FrontFigures& figures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace server
