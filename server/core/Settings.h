// What the server is told at start: a JSON file, then LANTERNA_<KEY> environment variables,
// then --key value flags, each overriding the one before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Settings {
    std::string bind = "127.0.0.1";
    int port = 8377;  // 0 picks a free port
    std::string dataDir = "server-data";
    // A PostgreSQL address ("postgresql://user@host/db" or "host=... dbname=..."); empty keeps
    // the data in SQLite under dataDir. Never logged: it may hold a password.
    std::string databaseUrl;
    // "full": every commit is on disk before its requests are answered; "normal": a commit
    // survives a crash of the process but may be lost with the power until the next checkpoint.
    std::string sqliteSynchronous = "full";
    std::string publicUrl;  // account base URL handed to clients; empty: http://bind:port/
    // Game-work threads, each with its own database connection; 0 lets the storage choose (see
    // gameThreads).
    int threads = 0;

    // The HTTP front: I/O threads and what one client may hold or send.
    int ioThreads = 1;           // each with its own share of the connections
    int maxConnections = 4096;   // beyond it a new connection is answered 503 and closed
    int idleTimeoutMs = 10000;   // a kept connection waiting for its next request
    int requestTimeoutMs = 5000; // from a request's first byte to its last, and for its answer
    int maxHeaderBytes = 8192;   // request line and header fields together
    int maxHeaderFields = 64;
    // The kernel's buffers of each connection: what a client that does not read its answers (or
    // sends without waiting for them) can make the host hold for it, until its time-out.
    int sendBufferBytes = 32768;
    int receiveBufferBytes = 32768;

    // What one client address may hold: connections open at once, and new accounts (guest or
    // Facebook) an hour. Loopback counts like any address unless exempted.
    int maxConnectionsPerAddress = 256;
    int newAccountsPerAddressPerHour = 30;
    bool limitsExemptLoopback = false;

    // The operator's endpoints (metrics, health, the operator page), never on the players' port:
    // "host:port", port 0 picks a free one; empty serves none.
    std::string operatorAddress = "127.0.0.1:8378";
    // What the operator page asks for; empty keeps the page shut. A server setting only: it
    // belongs in the server's settings or environment, never in the game's. Never logged.
    std::string operatorToken;
    // On SIGTERM, how long requests at work may take to be answered before the process ends.
    int drainTimeoutMs = 10000;

    // Shared with the client's build settings; never logged.
    std::string signSecret = "LanternaDevelopmentSignSecret032";
    std::string storeKey = "lanterna-dev-store-key";

    int64_t startCredits = 50000;
    int64_t spinSeed = 0;  // 0: the reels draw from the operating system
    int64_t startGems = 10;
    int64_t bonusInterval = 600;  // seconds between timed bonuses
    int64_t bonusCredits = 1000;

    int64_t tourLength = 900;   // seconds a tournament runs
    int64_t tourFrozen = 60;    // seconds of pause before the next one
    int64_t tourPool = 100000;  // prize pool before the share of the bets

    int versionAvailable = 376;
    int versionMustLast = 300;
    std::string updateUrl = "market://details?id=com.vellumarc.lanterna";

    bool maintenance = false;
    int maintenanceTime = 0;  // seconds until the service is back, told to clients

    int bots = 6;
    int botIntervalMs = 1500;  // pause between two bot spins
    int feedInterval = 10;     // seconds clients wait between two last-win polls
    int applovinInterval = 30;
};

struct SettingsResult {
    std::optional<Settings> settings;
    std::string error;  // why there are none
};

// The game-work threads to run. On SQLite every write waits for its batch's sync, and a batch is
// as large as the writes waiting, so many threads keep the sync shared (128); on PostgreSQL each
// thread holds a connection of the database's, and two servers at 16 leave room within its
// default of 100.
int gameThreads(const Settings& settings);

// `arguments` are the command-line words after the program name (and after a sub-command).
SettingsResult loadSettings(const std::vector<std::string>& arguments);

// The names and values of the settings that may be shown; secrets are left out.
std::string describeSettings(const Settings& settings);

// "host:port" split into its host and port; false when it is not that (an IPv6 host in brackets).
bool splitHostPort(const std::string& address, std::string& host, int& port);

}  // namespace server
