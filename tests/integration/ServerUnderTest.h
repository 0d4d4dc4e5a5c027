// The real lanterna-server, in this process, on an ephemeral loopback port with its own data
// folder and a clock that moves only when the test says so (bonus intervals, days, tours).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "http/Server.h"

class ServerUnderTest {
public:
    static constexpr int64_t kStartMilliseconds = 1'800'000'000'000;

    ServerUnderTest(server::Settings settings, const std::string& dataDir);
    ~ServerUnderTest();
    ServerUnderTest(const ServerUnderTest&) = delete;
    ServerUnderTest& operator=(const ServerUnderTest&) = delete;

    const server::Settings& settings() const { return m_settings; }
    const std::string& databasePath() const { return m_databasePath; }
    // The account service's base address, ending in "/".
    const std::string& accountUrl() const { return m_server->accountUrl(); }
    const std::string& gameUrl() const { return m_server->gameUrl(); }

    int64_t nowMilliseconds() const { return m_now.load(); }
    void advanceSeconds(int64_t seconds) { m_now += seconds * 1000; }

    std::vector<std::string> logLines() const;

private:
    server::Settings m_settings;
    std::string m_databasePath;
    // Read by the server's worker threads.
    std::atomic<int64_t> m_now{kStartMilliseconds};
    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::unique_ptr<server::Server> m_server;
};
