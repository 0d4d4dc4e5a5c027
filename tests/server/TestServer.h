// An in-process lanterna-server on an ephemeral loopback port with a temporary data folder, a
// hand-driven clock and captured log lines, plus a client that speaks the game's requests.
#pragma once

#include <httplib.h>
#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"
#include "http/Server.h"
#include "storage/Storage.h"

namespace server::test {

// The test PostgreSQL database of data folder `dataDir`, one per folder, so a server started
// again on the folder finds its data.
std::string databaseFor(const std::string& dataDir);

// Storage for the storage suites in folder `dir`: SQLite, or a database of its own on the test
// PostgreSQL server when the suites run there.
std::unique_ptr<Storage> makeTestStorage(const std::string& dir);

// Settings for fast suites: no bots, short tournaments.
Settings quickSettings();

// A query value as the game client sends it: every byte outside letters, digits and "-._~" as %XX.
std::string clientEncoded(std::string_view value);

struct Reply {
    int httpStatus = 0;  // 0 when the transfer failed
    Json::Value body;
    std::string status() const { return body["status"].asString(); }
};

struct Player {
    int64_t id = 0;
    std::string token;
    Json::Value login;  // the whole log-in answer
};

// A temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

class TestServer {
public:
    // Serves from `dataDir` (a fresh temporary folder when empty).
    explicit TestServer(Settings settings = quickSettings(), std::string dataDir = "");
    ~TestServer();

    void advanceSeconds(int64_t seconds) { m_now += seconds * 1000; }
    int64_t nowMilliseconds() const { return m_now; }
    const Settings& settings() const { return m_settings; }
    const std::string& dataDir() const { return m_dataDir; }
    std::vector<std::string> logLines() const;

    // A GET of `target` (path and query) on a fresh connection.
    Reply get(const std::string& target) const;
    // The same on a kept connection, for many requests in a row.
    Reply get(httplib::Client& client, const std::string& target) const;
    std::unique_ptr<httplib::Client> client() const;

    // The signed account requests, built like the client builds them: the key over the raw
    // values, the query with the values encoded.
    std::string signedTarget(const std::string& path, const std::vector<std::pair<std::string, std::string>>& query,
                             const std::vector<std::pair<std::string, std::string>>& signedItems) const;
    std::string loginTarget(const std::string& deviceId) const;
    std::string playerTarget(const std::string& path, int64_t playerId) const;
    std::string spinTarget(const std::string& stem, int64_t bet, const Player& player) const;

    Player loginGuest(const std::string& deviceId) const;
    Player loginFacebook(const std::string& accessToken, const std::string& deviceId = "tv-1") const;
    int64_t credits(const Player& player) const;  // through the user-info request

    // Counts rows straight from the database, to prove that refusals changed nothing.
    int64_t countRows(const std::string& table) const;
    // The first column of every row `sql` selects, as text, straight from the database.
    std::vector<std::string> storedTexts(const std::string& sql) const;
    // Runs `sql` straight on the database, beside the running server.
    void changeStored(const std::string& sql) const;

    int port() const { return m_server->port(); }
    int operatorPort() const { return m_server->operatorPort(); }
    DrainReport drain(std::chrono::milliseconds patience) const { return m_server->drain(patience); }

private:
    Settings m_settings;
    std::unique_ptr<TempDir> m_ownDir;
    std::string m_dataDir;
    std::atomic<int64_t> m_now{1'800'000'000'000};
    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::unique_ptr<Server> m_server;
};

}  // namespace server::test
