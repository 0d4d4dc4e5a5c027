#include "TestServer.h"

#include <json/reader.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "PostgresCluster.h"
#include "core/Signature.h"
#include "storage/PostgresStorage.h"
#include "storage/SqliteStorage.h"

namespace server::test {

namespace {

// Suites asked to run on PostgreSQL skip as a whole when no server can be started here.
class DatabaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string why;
        // The cluster is asked for only when the suites run on PostgreSQL, so an SQLite run needs
        // no server here.
        if (testsUsePostgres() && !PostgresCluster::shared(&why)) {
            GTEST_SKIP() << "no PostgreSQL for these suites: " << why;
        }
    }
};

// Registered during static initialization, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it; the pointer is never read.
[[maybe_unused]] const ::testing::Environment* const kDatabaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new DatabaseEnvironment);

using Rows = std::vector<std::string>;

// Runs `sql` on a connection of its own and returns the first column. A statement without rows,
// such as an UPDATE, gives an empty list. A failed connection needs no check of its own: the
// result status is then a fatal error too, and the throw carries the connection's message.
Rows postgresTexts(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    const std::unique_ptr<PGconn, decltype(&PQfinish)> owner(connection, PQfinish);
    PGresult* result = PQexec(connection, sql.c_str());
    // Declared after the connection's owner, so the result is cleared before the connection
    // closes.
    const std::unique_ptr<PGresult, decltype(&PQclear)> held(result, PQclear);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw std::runtime_error(PQerrorMessage(connection));
    }
    Rows texts;
    for (int row = 0; row < PQntuples(result); ++row) {
        // A NULL column comes back as an empty text of length 0.
        texts.emplace_back(PQgetvalue(result, row, 0), static_cast<size_t>(PQgetlength(result, row, 0)));
    }
    return texts;
}

}  // namespace

// Only the last part of the path names the database: "/tmp/lanterna-server-Ab12Cd" gives
// "lanterna-server-Ab12Cd", so folders of the same name under different parents share one. Call it
// only when the suites run on PostgreSQL, since the shared cluster is used without a null check.
std::string databaseFor(const std::string& dataDir) {
    return PostgresCluster::shared()->database(std::filesystem::path(dataDir).filename().string());
}

std::unique_ptr<Storage> makeTestStorage(const std::string& dir) {
    if (testsUsePostgres()) {
        return std::make_unique<PostgresStorage>(databaseFor(dir));
    }
    return std::make_unique<SqliteStorage>(dir + "/test.db");
}

Settings quickSettings() {
    Settings settings;
    settings.port = 0;
    settings.operatorAddress = "127.0.0.1:0";
    settings.threads = 12;
    settings.bots = 0;
    settings.bonusInterval = 600;
    settings.tourLength = 300;
    settings.tourFrozen = 30;
    return settings;
}

std::string clientEncoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        // The byte is made unsigned first, because isalnum is undefined for negative values and
        // the shift below needs 0 to 255. For '/', 0x2F, the high half picks '2' and the low half
        // 'F', giving "%2F".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded.push_back(c);
        } else {
            encoded += {'%', kHex[byte >> 4], kHex[byte & 0x0f]};
        }
    }
    return encoded;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-server-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

TestServer::TestServer(Settings settings, std::string dataDir) : m_settings(std::move(settings)) {
    if (dataDir.empty()) {
        // Only a folder made here is removed at the end. One passed in stays, so a second
        // TestServer can start on the same data.
        m_ownDir = std::make_unique<TempDir>();
        dataDir = m_ownDir->path();
    }
    m_dataDir = dataDir;
    m_settings.dataDir = dataDir;
    if (testsUsePostgres()) {
        m_settings.databaseUrl = databaseFor(dataDir);
    }
    // The folder and the database address have to be in m_settings before the options are built
    // from it.
    ServerOptions options{m_settings};
    options.clock = [this] { return m_now.load(); };
    // The lock lets the server append a line while a test copies the log in logLines().
    options.log = [this](const std::string& line) {
        const std::lock_guard lock(m_logMutex);
        m_log.push_back(line);
    };
    m_server = std::make_unique<Server>(std::move(options));
    m_server->start();
}

// The server stops while the clock, the log and the folder still exist. m_server is also the last
// member declared, so it is destroyed first.
TestServer::~TestServer() { m_server->stop(); }

std::vector<std::string> TestServer::logLines() const {
    const std::lock_guard lock(m_logMutex);
    return m_log;
}

Reply TestServer::get(const std::string& target) const {
    httplib::Client client("127.0.0.1", port());
    client.set_tcp_nodelay(true);
    return get(client, target);
}

std::unique_ptr<httplib::Client> TestServer::client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port());
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    return client;
}

// A failed transfer returns the empty Reply: httpStatus 0 and a null body, whose status() is an
// empty string, so it fails a check for "ok". An HTTP error status still counts as a result, and
// its body is parsed as well.
Reply TestServer::get(httplib::Client& client, const std::string& target) const {
    const auto result = client.Get(target);
    Reply reply;
    if (!result) {
        return reply;
    }
    reply.httpStatus = result->status;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(result->body.data(), result->body.data() + result->body.size(), &reply.body, &errors);
    return reply;
}

// Takes two lists because the signed values need not match the query in order or content. With
// path "/p" and uid "a b" the query part reads "/p?uid=a%20b&key=...", while the key is made from
// the raw "a b". With an empty query the key itself follows the '?'.
std::string TestServer::signedTarget(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& query,
                                     const std::vector<std::pair<std::string, std::string>>& signedItems) const {
    SignedItems items;
    for (const auto& [name, value] : signedItems) {
        items.emplace_back(name, value);
    }
    std::string target = path;
    char separator = '?';
    for (const auto& [name, value] : query) {
        target += separator + name + "=" + clientEncoded(value);
        separator = '&';
    }
    return target + separator + "key=" + requestKey(m_settings.signSecret, items);
}

std::string TestServer::loginTarget(const std::string& deviceId) const {
    return signedTarget("/player/create", {{"uid", deviceId}, {"device", "1"}, {"appVer", "376"}},
                        {{"uid", deviceId}, {"appVer", "376"}, {"device", "1"}});
}

std::string TestServer::playerTarget(const std::string& path, int64_t playerId) const {
    const std::string id = std::to_string(playerId);
    return signedTarget(path, {{"playerId", id}}, {{"playerId", id}});
}

// A spin carries the player's token instead of a key. Stem "Classic" and bet 100 give
// "/game/app/lanternaClassic.spin?bet=100" followed by uid and token.
std::string TestServer::spinTarget(const std::string& stem, int64_t bet, const Player& player) const {
    return "/game/app/lanterna" + stem + ".spin?bet=" + std::to_string(bet) + "&uid=" + std::to_string(player.id) +
           "&token=" + player.token;
}

Player TestServer::loginGuest(const std::string& deviceId) const {
    const Reply reply = get(loginTarget(deviceId));
    // Throws instead of using ASSERT, which cannot be used in a function that returns a value;
    // this also works from a fixture's constructor.
    if (reply.status() != "ok") {
        throw std::runtime_error("guest log-in refused: " + reply.status());
    }
    return {reply.body["playerId"].asInt64(), reply.body["token"].asString(), reply.body};
}

Player TestServer::loginFacebook(const std::string& accessToken, const std::string& deviceId) const {
    const Reply reply = get(signedTarget("/player/login_facebook_mobile",
                                         {{"at", accessToken}, {"uid", deviceId}, {"device", "1"}, {"appVer", "376"}},
                                         {{"appVer", "376"}, {"device", "1"}}));
    if (reply.status() != "ok") {
        throw std::runtime_error("facebook log-in refused: " + reply.status());
    }
    return {reply.body["playerId"].asInt64(), reply.body["token"].asString(), reply.body};
}

int64_t TestServer::credits(const Player& player) const {
    const Reply reply =
        get("//user/getUserInfo/playerId/" + std::to_string(player.id) + "/token/" + player.token);
    if (reply.status() != "ok") {
        throw std::runtime_error("user info refused: " + reply.status());
    }
    return reply.body["credits"].asInt64();
}

int64_t TestServer::countRows(const std::string& table) const {
    // Table names come from the tests themselves, never from outside.
    return std::stoll(storedTexts("SELECT COUNT(*) FROM " + table).at(0));
}

std::vector<std::string> TestServer::storedTexts(const std::string& sql) const {
    if (!m_settings.databaseUrl.empty()) {
        return postgresTexts(m_settings.databaseUrl, sql);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((m_dataDir + "/lanterna.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here; closing
        // null does nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open the database");
    }
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, sqlite3_close);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    // Declared after the database's owner, so the statement is finalized first; sqlite3_close
    // refuses to close while a statement is open.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
    std::vector<std::string> texts;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        // A NULL column gives a null pointer and 0 bytes, and is stored as an empty text.
        texts.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    }
    return texts;
}

void TestServer::changeStored(const std::string& sql) const {
    if (!m_settings.databaseUrl.empty()) {
        postgresTexts(m_settings.databaseUrl, sql);
        return;
    }
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error instead of a new, empty database.
    if (sqlite3_open_v2((m_dataDir + "/lanterna.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the database");
    }
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, sqlite3_close);
    // The running server may hold a lock on the file, so wait up to five seconds for it instead of
    // failing at once.
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

}  // namespace server::test
