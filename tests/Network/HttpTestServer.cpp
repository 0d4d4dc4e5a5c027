/*
 * Runs an HTTP server on its own thread and answers each request from the script stored for its
 * path, after recording what was asked. The test thread and the server's handler threads share the
 * script, the records and the hold state, all under one mutex; a condition variable lets held
 * answers wait until the test releases them. A script must be in place before its request arrives,
 * or the answer is a 404. The raw sockets at the end provide the two cases a working server
 * cannot: a silent peer and a refused connection.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <stdexcept>

namespace {

// The socket is bound but not listening: until the caller calls listen(), connections to the port
// are refused. The caller owns the descriptor and must close it.
int boundLoopbackSocket(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() then reads back, so tests
    // running side by side do not collide.
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

// Names are compared exactly, upper and lower case included. An absent header and an empty one
// both give an empty text.
std::string RecordedRequest::header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

HttpTestServer::HttpTestServer() {
    // One request per connection: no handler thread stays tied to an idle connection, which would
    // delay stopping the server.
    m_server.set_keep_alive_max_count(1);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("cannot bind the test server");
    }
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // The constructor returns only when the server is running, so a very short test cannot reach
    // stop() before there is anything to stop.
    while (!m_server.is_running()) {
        std::this_thread::yield();
    }
}

HttpTestServer::~HttpTestServer() {
    // Must come before stop() and join(): a handler still waiting for its release would keep the
    // server thread from ending.
    releaseHeldAnswers();
    m_server.stop();
    m_thread.join();
}

std::string HttpTestServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void HttpTestServer::script(const std::string& path, ScriptedAnswer answer) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_script[path] = {std::move(answer)};
}

void HttpTestServer::scriptSequence(const std::string& path, std::vector<ScriptedAnswer> answers) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_script[path] = std::move(answers);
}

void HttpTestServer::releaseHeldAnswers() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is never cleared, so held answers requested after this are sent without
        // waiting.
        m_releaseHeld = true;
    }
    m_released.notify_all();
}

std::vector<RecordedRequest> HttpTestServer::requests() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::size_t HttpTestServer::requestCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

std::size_t HttpTestServer::heldCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

void HttpTestServer::handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded;
    recorded.method = request.method;
    // The raw target is split, so the query stays undecoded: "/hello?x=1" gives "/hello" and
    // "x=1". Without a "?" the position is npos and substr() takes the whole target as the path.
    const std::size_t question = request.target.find('?');
    recorded.path = request.target.substr(0, question);
    recorded.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    recorded.body = request.body;
    recorded.headers.insert(request.headers.begin(), request.headers.end());

    std::unique_lock<std::mutex> lock(m_mutex);
    // Recorded before the answer is chosen, so unknown paths and requests still being held are
    // counted too.
    m_requests.push_back(recorded);
    const auto found = m_script.find(recorded.path);
    if (found == m_script.end() || found->second.empty()) {
        response.status = 404;
        response.set_content("no such path", "text/plain");
        return;
    }
    std::vector<ScriptedAnswer>& answers = found->second;
    // A copy, because the entry may be erased just below, and the test may replace the script
    // while a held answer waits with the mutex released.
    const ScriptedAnswer answer = answers.front();
    // Two answers A and B are given as A, B, B and so on: the list never shrinks below one.
    if (answers.size() > 1) {
        answers.erase(answers.begin());
    }
    if (answer.held) {
        ++m_held;
        // Waiting releases the mutex, so other requests and the test's own calls go on meanwhile.
        m_released.wait(lock, [this] { return m_releaseHeld; });
        --m_held;
    }
    lock.unlock();

    response.status = answer.status;
    if (answer.broken) {
        // One byte more than the body is announced and the provider fails at once, so even an
        // empty body ends as a broken transfer.
        response.set_content_provider(answer.body.size() + 1, answer.contentType,
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    } else if (answer.endless) {
        // The body is copied into the lambda because the provider runs after this method has
        // returned. A failed write, once the client has gone, ends the loop.
        response.set_chunked_content_provider(answer.contentType, [body = answer.body](std::size_t, httplib::DataSink& sink) {
            return sink.write(body.data(), body.size());
        });
    } else if (answer.gzip) {
        response.set_header("Content-Encoding", "gzip");
        response.set_content(gzipCompress(answer.body), "application/octet-stream");
    } else {
        response.set_content(answer.body, answer.contentType.c_str());
    }
}

// The system completes connections into the listen queue by itself, so clients connect although
// accept() is never called.
SilentServer::SilentServer() {
    m_socket = boundLoopbackSocket(&m_port);
    ::listen(m_socket, 16);
}

SilentServer::~SilentServer() { ::close(m_socket); }

std::string SilentServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

int refusingPort() {
    int port = 0;
    ::close(boundLoopbackSocket(&port));
    return port;
}

std::string gzipCompress(const std::string& text) {
    z_stream stream{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the largest possible result, so a single deflate() call with Z_FINISH
    // is enough; the string is then cut to the bytes really written.
    std::string compressed(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    deflate(&stream, Z_FINISH);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return compressed;
}
