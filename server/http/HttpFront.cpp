#include "http/HttpFront.h"

#include <sys/resource.h>
#include <sys/socket.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "http/HttpSession.h"

namespace server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Descriptors kept free of connections: the log, accepting a refusal, and per game-work thread its
// database connection (a SQLite one opens the file, its WAL and its shared memory).
constexpr rlim_t kSpareDescriptors = 128;
constexpr rlim_t kDescriptorsPerThread = 4;
// After a failed accept (out of descriptors, most likely), so the loop does not spin.
constexpr std::chrono::milliseconds kAcceptPause{50};

// The kernel caps every backlog at net.core.somaxconn, so ask for that much.
int systemBacklog() {
    std::ifstream file("/proc/sys/net/core/somaxconn");
    int backlog = 0;
    return file >> backlog && backlog > 0 ? backlog : SOMAXCONN;
}

// Raises the open-file limit as far as the cap needs and the hard limit allows; a cap beyond it
// would turn refusals into failed accepts.
int connectionCap(int wanted, int threads) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return wanted;
    }
    const rlim_t spare = kSpareDescriptors + kDescriptorsPerThread * static_cast<rlim_t>(threads);
    const rlim_t needed = static_cast<rlim_t>(wanted) + spare;
    if (limit.rlim_cur < needed) {
        limit.rlim_cur = std::min(needed, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur <= spare) {
        return 1;
    }
    return static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(wanted), limit.rlim_cur - spare));
}

tcp::endpoint resolve(net::io_context& io, const std::string& host, int port) {
    boost::system::error_code error;
    const net::ip::address address = net::ip::make_address(host, error);
    if (!error) {
        return {address, static_cast<unsigned short>(port)};
    }
    tcp::resolver resolver(io);
    const auto results = resolver.resolve(host, std::to_string(port), error);
    if (error || results.empty()) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": unknown address");
    }
    return results.begin()->endpoint();
}

}  // namespace

struct HttpFront::Impl {
    Impl(const Settings& settings, FrontHandler handler, LogSink log);

    void accept();
    void onAccepted(const boost::system::error_code& error, tcp::socket socket);
    // Answers 503 to a connection beyond its address's share; logged once a minute per address.
    void refuseAddress(HttpSession& session, const std::string& address);

    int maxConnections;
    int maxPerAddress;
    bool exemptLoopback;
    OpenPerAddress perAddress;
    RefusalLog perAddressRefusals;
    // Sessions refer to the context and to sockets of the I/O contexts, and queued game work
    // holds sessions: each is declared before what may still hold it.
    SessionContext context;
    // One context per I/O thread, each connection on one of them: a context shared by threads
    // would wake one thread for another at every event.
    std::vector<std::unique_ptr<net::io_context>> io;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    net::thread_pool workers;
    tcp::acceptor acceptor;
    net::steady_timer acceptPause;
    size_t nextIo = 0;      // accept loop only
    bool refusing = false;  // accept loop only
    long long refused = 0;
    std::mutex stopMutex;
    bool stopped = false;
    std::atomic<bool> stopping{false};  // a drain's wait ends with it
};

HttpFront::Impl::Impl(const Settings& settings, FrontHandler handler, LogSink log)
    : maxConnections(connectionCap(settings.maxConnections, gameThreads(settings))),
      maxPerAddress(settings.maxConnectionsPerAddress),
      exemptLoopback(settings.limitsExemptLoopback),
      perAddress(settings.maxConnectionsPerAddress),
      context{static_cast<size_t>(settings.maxHeaderBytes),
              settings.maxHeaderFields,
              std::chrono::milliseconds(settings.idleTimeoutMs),
              std::chrono::milliseconds(settings.requestTimeoutMs),
              std::move(handler),
              std::move(log),
              &workers,
              &perAddress,
              {},
              {}},
      io([&settings] {
          std::vector<std::unique_ptr<net::io_context>> contexts;
          for (int i = 0; i < settings.ioThreads; ++i) {
              contexts.push_back(std::make_unique<net::io_context>());
          }
          return contexts;
      }()),
      workers(static_cast<size_t>(gameThreads(settings))),
      acceptor(*io.front()),
      acceptPause(*io.front()) {
    for (const auto& each : io) {
        keepRunning.push_back(net::make_work_guard(*each));
    }
    const std::string where = settings.bind + ":" + std::to_string(settings.port);
    const int backlog = systemBacklog();
    boost::system::error_code error;
    const tcp::endpoint endpoint = resolve(*io.front(), settings.bind, settings.port);
    acceptor.open(endpoint.protocol(), error);
    // Address reuse only: port reuse would let a second server share a port already served.
    if (!error) {
        acceptor.set_option(net::socket_base::reuse_address(true), error);
    }
    // Accepted connections take these over: what the kernel holds for a connection whose client
    // does not read its answers, or keeps sending without reading them, stays this small.
    if (!error) {
        acceptor.set_option(net::socket_base::send_buffer_size(settings.sendBufferBytes), error);
    }
    if (!error) {
        acceptor.set_option(net::socket_base::receive_buffer_size(settings.receiveBufferBytes), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(backlog, error);
    }
    if (error) {
        throw std::runtime_error("cannot listen on " + where + ": " + error.message());
    }
    if (maxConnections < settings.maxConnections) {
        context.log("max_connections lowered to " + std::to_string(maxConnections) +
                    " by the limit on open files");
    }
    context.log("http front: " + std::to_string(io.size()) + " I/O threads, " + std::to_string(gameThreads(settings)) +
                " game threads, at most " + std::to_string(maxConnections) + " connections, listen backlog " +
                std::to_string(backlog));
    accept();
}

void HttpFront::Impl::accept() {
    net::io_context& home = *io[nextIo++ % io.size()];
    acceptor.async_accept(home, [this](const boost::system::error_code& error, tcp::socket socket) {
        onAccepted(error, std::move(socket));
    });
}

void HttpFront::Impl::onAccepted(const boost::system::error_code& error, tcp::socket socket) {
    // A drain closes the acceptor; a connection that slipped in meanwhile is closed with it.
    if (error == net::error::operation_aborted || context.draining.load()) {
        return;
    }
    if (error) {
        context.log("accept failed: " + error.message());
        acceptPause.expires_after(kAcceptPause);
        acceptPause.async_wait([this](const boost::system::error_code& waited) {
            if (!waited) {
                accept();
            }
        });
        return;
    }
    boost::system::error_code ignored;
    // An answer leaves in one write, but a small one must not wait for delayed acknowledgements.
    socket.set_option(tcp::no_delay(true), ignored);
    std::string address = socket.remote_endpoint(ignored).address().to_string();
    const bool limited = !(exemptLoopback && isLoopbackAddress(address));
    const auto session = std::make_shared<HttpSession>(std::move(socket), address, context);
    if (context.figures.open.load() >= maxConnections) {
        if (!refusing) {
            refusing = true;
            context.log("connection limit reached: " + std::to_string(maxConnections) +
                        " open, new connections are refused");
        }
        ++refused;
        ++context.figures.refusedAtCap;
        session->refuseBusy();
    } else if (limited && !perAddress.open(address)) {
        refuseAddress(*session, address);
    } else {
        if (refusing) {
            refusing = false;
            context.log("connection limit: accepting again after " + std::to_string(refused) + " refused");
            refused = 0;
        }
        session->serve(limited);
    }
    accept();
}

void HttpFront::Impl::refuseAddress(HttpSession& session, const std::string& address) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    if (perAddressRefusals.due(address, std::chrono::duration_cast<std::chrono::milliseconds>(now).count())) {
        context.log("connection limit per address reached: " + address + " holds " + std::to_string(maxPerAddress) +
                    ", new connections from it are refused");
    }
    session.refuseBusy();
}

HttpFront::HttpFront(const Settings& settings, FrontHandler handler, LogSink log)
    : m_impl(std::make_unique<Impl>(settings, std::move(handler), std::move(log))) {}

HttpFront::~HttpFront() { stop(); }

int HttpFront::port() const { return m_impl->acceptor.local_endpoint().port(); }

std::string HttpFront::address() const {
    const tcp::endpoint endpoint = m_impl->acceptor.local_endpoint();
    const std::string host = endpoint.address().to_string();
    return (endpoint.address().is_v6() ? "[" + host + "]" : host) + ":" + std::to_string(endpoint.port());
}

void HttpFront::run() {
    std::vector<std::thread> others;
    for (size_t i = 1; i < m_impl->io.size(); ++i) {
        others.emplace_back([this, i] { m_impl->io[i]->run(); });
    }
    m_impl->io.front()->run();
    for (std::thread& thread : others) {
        thread.join();
    }
}

DrainReport HttpFront::drain(std::chrono::milliseconds patience) {
    const auto begun = std::chrono::steady_clock::now();
    FrontFigures& figures = m_impl->context.figures;
    DrainReport report;
    const uint64_t answeredBefore = figures.answered.load();
    const uint64_t refusedBefore = figures.refusedDraining.load();
    report.atWorkWhenBegun = figures.atWork.load();
    m_impl->context.draining = true;
    // The acceptor belongs to the accept loop's thread; closed there, no new connection comes in.
    net::post(*m_impl->io.front(), [impl = m_impl.get()] {
        boost::system::error_code ignored;
        impl->acceptor.close(ignored);
        impl->acceptPause.cancel();
    });
    // The caller is a control thread (a signal's), so it may wait in wall time.
    constexpr std::chrono::milliseconds kPoll{5};
    constexpr std::chrono::milliseconds kQuiet{250};
    const auto quiet = [&] {
        const auto last = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(m_impl->context.lastRequestAt.load()));
        return figures.atWork.load() == 0 && std::chrono::steady_clock::now() - last >= kQuiet;
    };
    while (!quiet() && !m_impl->stopping.load() && std::chrono::steady_clock::now() - begun < patience) {
        std::this_thread::sleep_for(kPoll);
    }
    report.answered = figures.answered.load() - answeredBefore;
    report.refused = figures.refusedDraining.load() - refusedBefore;
    report.unanswered = figures.atWork.load();
    report.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
    return report;
}

bool HttpFront::isDraining() const { return m_impl->context.draining.load(); }

const FrontFigures& HttpFront::figures() const { return m_impl->context.figures; }

void HttpFront::stop() {
    m_impl->stopping = true;
    const std::lock_guard lock(m_impl->stopMutex);
    if (m_impl->stopped) {
        return;
    }
    m_impl->stopped = true;
    for (const auto& each : m_impl->io) {
        each->stop();
    }
    m_impl->workers.stop();
    m_impl->workers.join();
}

}  // namespace server
