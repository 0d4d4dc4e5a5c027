// A real HTTP server on a loopback port for the network suites: it records every request it
// receives and answers from a script set by the test. Also a port that refuses connections and
// one that accepts them but never answers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

struct RecordedRequest {
    std::string method;
    std::string path;
    // Everything after "?", exactly as sent; empty without a query.
    std::string query;
    std::string body;
    std::multimap<std::string, std::string> headers;

    std::string header(const std::string& name) const;
};

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Sent gzip-compressed with "Content-Encoding: gzip".
    bool gzip = false;
    // Not sent until releaseHeldAnswers() (or the server's end).
    bool held = false;
    // Sent chunked, `body` again and again, until the client hangs up.
    bool endless = false;
    // The connection breaks off after the headers: the client sees a transfer error.
    bool broken = false;
};

class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string baseUrl() const;
    int port() const { return m_port; }

    // The answer for requests to `path` (query not included); other paths get a 404.
    void script(const std::string& path, ScriptedAnswer answer);
    // Answers for successive requests to `path`; the last one stays for every later request.
    void scriptSequence(const std::string& path, std::vector<ScriptedAnswer> answers);
    void releaseHeldAnswers();

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Requests that are waiting for a held answer.
    std::size_t heldCount() const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_releaseHeld = false;
    std::size_t m_held = 0;
    std::map<std::string, std::vector<ScriptedAnswer>> m_script;
    std::vector<RecordedRequest> m_requests;
};

// A listening socket that never accepts: connections succeed, answers never come.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string baseUrl() const;

private:
    int m_socket = -1;
    int m_port = 0;
};

// A loopback port on which nothing listens (it was just bound and released).
int refusingPort();

// gzip stream of `text`.
std::string gzipCompress(const std::string& text);
