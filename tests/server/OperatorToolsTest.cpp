// The operator's endpoints with the operator's own tools, against a real lanterna-server process
// (with its real clock) under a real spinning load: a real Prometheus scrapes it and answers a
// query for the spin rate, and the operator page is driven in headless Chromium.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ServerProcess.h"
#include "TestServer.h"
#include "core/Settings.h"
#include "core/Signature.h"

extern char** environ;

namespace server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kToken = "tools-test-token";

// A child process whose stdin and stdout the test holds; killed and reaped at the end.
class Child {
public:
    explicit Child(std::vector<std::string> words) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            throw std::runtime_error("pipe failed");
        }
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_in = input[1];
        m_out = fdopen(output[0], "r");
        if (spawned != 0) {
            m_pid = -1;
            throw std::runtime_error("cannot start " + words[0]);
        }
    }
    ~Child() {
        if (m_in >= 0) {
            close(m_in);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out) {
            fclose(m_out);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next line it writes, or nothing once it ended.
    std::optional<std::string> readLine() {
        char buffer[4096];
        if (!fgets(buffer, sizeof buffer, m_out)) {
            return std::nullopt;
        }
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        return line;
    }
    // Waits up to `limit` for it to end by itself; true when it did, with status 0.
    bool waitForExit(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void writeLine(const std::string& line) {
        const std::string text = line + "\n";
        EXPECT_EQ(write(m_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    FILE* m_out = nullptr;
};

int operatorPortOf(const ServerProcess& process) {
    const std::string prefix = "operator endpoints at http://127.0.0.1:";
    for (const std::string& line : process.logLines()) {
        if (line.rfind(prefix, 0) == 0) {
            return std::atoi(line.c_str() + prefix.size());
        }
    }
    return 0;
}

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

ServerProcess startServer(const TempDir& data) {
    return ServerProcess(LANTERNA_SERVER_BINARY,
                         {"--data-dir", data.path(), "--bots", "0", "--operator_token", kToken});
}

// Players spinning without pause on kept connections until it ends.
class SpinLoad {
public:
    SpinLoad(int port, int players) {
        for (int i = 0; i < players; ++i) {
            m_threads.emplace_back([this, port, i] { play(port, "tv-load-" + std::to_string(i)); });
        }
    }
    ~SpinLoad() {
        m_stopping = true;
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    int spins() const { return m_spins.load(); }

private:
    void play(int port, const std::string& device) {
        const Settings defaults;
        const SignedItems items = {{"uid", device}, {"appVer", "376"}, {"device", "1"}};
        RawConnection connection(port);
        connection.send(requestText("GET", "/player/create?uid=" + device + "&device=1&appVer=376&key=" +
                                               requestKey(defaults.signSecret, items)));
        const auto login = connection.readAnswer(20s);
        ASSERT_TRUE(login && login->httpStatus == 200);
        const Json::Value body = login->json();
        const std::string spin = "/game/app/lanternaClassic.spin?bet=10&uid=" +
                                 std::to_string(body["playerId"].asInt64()) + "&token=" + body["token"].asString();
        while (!m_stopping && connection.send(requestText("GET", spin))) {
            const auto answer = connection.readAnswer(20s);
            if (!answer || answer->httpStatus != 200) {
                return;
            }
            ++m_spins;
        }
    }

    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_spins{0};
    std::vector<std::thread> m_threads;
};

double queryValue(httplib::Client& prometheus, const std::string& query) {
    const auto result = prometheus.Get("/api/v1/query?query=" + clientEncoded(query));
    if (!result || result->status != 200) {
        return -1;
    }
    Json::Value body;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(result->body.data(), result->body.data() + result->body.size(), &body, &errors);
    const Json::Value& samples = body["data"]["result"];
    if (body["status"].asString() != "success" || samples.empty()) {
        return -1;
    }
    return std::stod(samples[0]["value"][1].asString());
}

TEST(OperatorTools, PrometheusScrapesTheServerAndAnswersForTheSpinRate) {
    TempDir data;
    ServerProcess server = startServer(data);
    const int operatorPort = operatorPortOf(server);
    ASSERT_GT(operatorPort, 0);

    const std::string config = data.path() + "/prometheus.yml";
    std::ofstream(config) << "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                             "scrape_configs:\n  - job_name: lanterna\n    static_configs:\n"
                             "      - targets: ['127.0.0.1:" << operatorPort << "']\n";
    const int prometheusPort = freePort();
    Child prometheus({"prometheus", "--config.file=" + config, "--storage.tsdb.path=" + data.path() + "/tsdb",
                      "--web.listen-address=127.0.0.1:" + std::to_string(prometheusPort), "--log.level=warn"});
    const SpinLoad load(server.port(), 4);

    httplib::Client client("127.0.0.1", prometheusPort);
    client.set_connection_timeout(2s);
    double up = -1;
    double rate = -1;
    const auto deadline = Clock::now() + 90s;
    while (Clock::now() < deadline && (up != 1 || rate <= 0)) {
        std::this_thread::sleep_for(500ms);
        up = queryValue(client, "up{job=\"lanterna\"}");
        rate = queryValue(client, "sum(rate(lanterna_spins_total[5s]))");
    }
    EXPECT_EQ(up, 1) << "Prometheus never scraped the operator endpoint";
    EXPECT_GT(rate, 0) << "no spin rate after " << load.spins() << " spins";
    // The same figure by machine: the load plays Classic only.
    EXPECT_GT(queryValue(client, "rate(lanterna_spins_total{key=\"classic\"}[5s])"), 0);
    EXPECT_EQ(queryValue(client, "rate(lanterna_spins_total{key=\"diamond\"}[5s])"), 0);
}

TEST(OperatorTools, TheOperatorPageInABrowser) {
    TempDir data;
    ServerProcess server = startServer(data);
    const int operatorPort = operatorPortOf(server);
    ASSERT_GT(operatorPort, 0);
    std::filesystem::remove(LANTERNA_OPS_SCREENSHOT);
    Child page({"/usr/bin/python3", LANTERNA_OPS_PAGE_CHECK, "http://127.0.0.1:" + std::to_string(operatorPort) + "/ops",
                kToken, LANTERNA_OPS_SCREENSHOT});

    EXPECT_EQ(page.readLine().value_or("ended"), "REFUSED");
    const std::string idle = page.readLine().value_or("ended");
    ASSERT_EQ(idle.rfind("IDLE ", 0), 0u) << idle;
    EXPECT_EQ(std::stod(idle.substr(5)), 0);

    const SpinLoad load(server.port(), 4);
    page.writeLine("LOAD");
    const std::string busy = page.readLine().value_or("ended");
    ASSERT_EQ(busy.rfind("BUSY ", 0), 0u) << busy;
    EXPECT_GT(std::stod(busy.substr(5)), 1);
    EXPECT_EQ(page.readLine().value_or("ended"), "SHOT");
    // The script quits the browser and its driver itself; a kill would leave the driver behind.
    EXPECT_TRUE(page.waitForExit(60s));
    EXPECT_GT(std::filesystem::file_size(LANTERNA_OPS_SCREENSHOT), 10000u);

    const std::vector<std::string> lines = server.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "operator: figures refused, wrong or missing token"), lines.end());
}

}  // namespace
}  // namespace server::test
