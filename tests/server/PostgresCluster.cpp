/*
 * Runs a private PostgreSQL server by building shell commands for initdb and pg_ctl, then talks to
 * it through libpq. The constructor finds the binaries, makes the folder, picks the user to run as
 * and starts the server, in that order, since each command is built from the earlier results. The
 * destructor stops the server and deletes the folder. Callers share one cluster per process and
 * ask it for connection strings to named databases.
 */
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace server::test {
namespace {

constexpr const char* kOwner = "lanterna-pg";

std::string newestBinaries() {
    std::vector<std::string> found;
    std::error_code error;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception,
    // so the message below is what the caller sees.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        if (std::filesystem::exists(entry.path() / "bin" / "initdb")) {
            found.push_back((entry.path() / "bin").string());
        }
    }
    if (found.empty()) {
        throw std::runtime_error("no PostgreSQL server under /usr/lib/postgresql (scripts/deps installs it)");
    }
    return *std::max_element(found.begin(), found.end());
}

// Paths here are our own temporary folder and the package's binaries, never outside input.
void run(const std::string& command, const std::string& what) {
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error(what + " failed: " + command);
    }
}

}  // namespace

PostgresCluster::PostgresCluster(bool durable) : m_binaries(newestBinaries()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-pg-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real path only after this call.
    // The folder is open to its creator alone, which is why root has to hand it over below.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_dir = pattern;
    if (geteuid() == 0) {
        if (!getpwnam(kOwner)) {
            // Two suites may race to make it; whichever wins, the user is there afterwards.
            [[maybe_unused]] const int made = std::system(
                "useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin lanterna-pg "
                ">/dev/null 2>&1");
        }
        // Looked up again because the result of useradd is ignored: what counts is whether the
        // user exists now.
        const passwd* owner = getpwnam(kOwner);
        if (!owner || chown(m_dir.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
            throw std::runtime_error("cannot make the unprivileged user lanterna-pg");
        }
        m_runAs = "runuser -u lanterna-pg -- ";
    }
    run(m_runAs + m_binaries + "/initdb -D " + m_dir + "/data -U lanterna --auth=trust -E UTF8 --no-sync >" + m_dir +
            "/initdb.log 2>&1",
        "initdb");
    // The -w makes pg_ctl wait until the server is ready, so database() can connect as soon as the
    // constructor returns. The empty listen_addresses turns TCP off, leaving the socket in m_dir,
    // and no port can clash between clusters.
    run(m_runAs + m_binaries + "/pg_ctl -D " + m_dir + "/data -l " + m_dir + "/server.log -w -o \"-k " + m_dir +
            " -c listen_addresses='' -c max_connections=300" + (durable ? "" : " -c fsync=off") + "\" start >/dev/null",
        "pg_ctl start");
}

PostgresCluster::~PostgresCluster() {
    // An immediate stop skips the clean shutdown, which costs nothing as the data is deleted next.
    // Waiting for it keeps the server from using files while they are removed.
    [[maybe_unused]] const int stopped =
        std::system((m_runAs + m_binaries + "/pg_ctl -D " + m_dir + "/data -m immediate -w stop >/dev/null 2>&1").c_str());
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

PostgresCluster* PostgresCluster::shared(std::string* why) {
    static std::once_flag once;
    static std::unique_ptr<PostgresCluster> cluster;
    static std::string reason;
    // The exception is caught inside the lambda so that call_once counts the attempt as done. A
    // failed start is thus remembered with its reason and not retried; an escaping exception would
    // make the next caller try again.
    std::call_once(once, [] {
        try {
            cluster = std::make_unique<PostgresCluster>();
        } catch (const std::exception& error) {
            reason = error.what();
        }
    });
    if (why) {
        *why = reason;
    }
    return cluster.get();
}

std::string PostgresCluster::database(const std::string& name) const {
    const std::string base = "host=" + m_dir + " user=lanterna dbname=";
    PGconn* admin = PQconnectdb((base + "postgres").c_str());
    const std::unique_ptr<PGconn, decltype(&PQfinish)> owner(admin, PQfinish);
    if (PQstatus(admin) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot reach the test cluster: ") + PQerrorMessage(admin));
    }
    PGresult* result = PQexec(admin, ("CREATE DATABASE \"" + name + "\" STRATEGY FILE_COPY").c_str());
    const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    // SQLSTATE 42P04 means the database already exists, which is accepted, and its contents stay
    // as they were. The field is null when the command succeeded, and its text belongs to result,
    // so it must be read before PQclear.
    const bool existed = state && std::string(state) == "42P04";
    PQclear(result);
    if (!made && !existed) {
        throw std::runtime_error(std::string("cannot make database ") + name + ": " + PQerrorMessage(admin));
    }
    return base + name;
}

bool testsUsePostgres() {
    const char* chosen = std::getenv("LANTERNA_TEST_DATABASE");
    return chosen && std::string(chosen) == "postgres";
}

}  // namespace server::test
