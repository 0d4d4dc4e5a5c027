// Runs the real lanterna binary headless and fast with scripts: exit statuses, "until", keys
// by name, screenshots.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Win and balance of every "reels stopped" line, in order.
struct SpinEnd {
    long long win = 0;
    long long balance = 0;
};

std::vector<SpinEnd> spinEnds(const std::string& output) {
    static const std::string kLine = "demo: reels stopped on [";
    static const std::string kWin = "], win ";
    static const std::string kBalance = ", balance ";
    std::vector<SpinEnd> ends;
    for (std::size_t at = output.find(kLine); at != std::string::npos; at = output.find(kLine, at + 1)) {
        const std::size_t win = output.find(kWin, at);
        const std::size_t balance = output.find(kBalance, win);
        if (win == std::string::npos || balance == std::string::npos) {
            break;
        }
        ends.push_back({std::stoll(output.substr(win + kWin.size())), std::stoll(output.substr(balance + kBalance.size()))});
    }
    return ends;
}

long long firstNumberAfter(const std::string& output, const std::string& prefix) {
    const std::size_t at = output.find(prefix);
    return at == std::string::npos ? -1 : std::stoll(output.substr(at + prefix.size()));
}

// A lanterna-server child, stopped when the test is done with it.
struct ServerProcess {
    pid_t pid = -1;
    std::string url;

    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { stop(); }
    void stop() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

struct RunResult {
    int status = -1;
    std::string output;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("lanterna-host-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        m_server.stop();
        fs::remove_all(m_dir);
    }

    std::string writeScript(const std::string& text) {
        const fs::path path = m_dir / ("script" + std::to_string(m_scripts++) + ".txt");
        std::ofstream(path) << text;
        return path.string();
    }

    // Starts lanterna with `arguments` (after the data directory), its output to a file.
    pid_t start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {LANTERNA_HOST_BINARY, "--data-dir", (m_dir / "data").string()});
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    RunResult finish(pid_t pid) {
        RunResult result;
        if (pid > 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        result.output = readOutput();
        return result;
    }

    RunResult run(std::vector<std::string> arguments) { return finish(start(std::move(arguments))); }

    std::string readOutput() const {
        std::ifstream in(outputPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Polls the output of the running child `pid` until it holds `line` (true) or the child
    // has ended or a minute has passed (false).
    bool waitForOutput(const std::string& line, pid_t pid) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (readOutput().find(line) != std::string::npos) {
                return true;
            }
            if (::waitpid(pid, nullptr, WNOHANG) != 0) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string outputPath() const { return (m_dir / "output.txt").string(); }

    // Starts lanterna-server on a free port, its output to a file; the url stays empty when it
    // does not listen within five seconds.
    void startServer() {
        const fs::path serverLog = m_dir / "server.txt";
        std::vector<std::string> arguments = {LANTERNA_SERVER_BINARY, "--port", "0", "--data-dir",
                                              (m_dir / "server").string()};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, serverLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&m_server.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_server.pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        static const std::string kListening = "listening on http://127.0.0.1:";
        for (int attempt = 0; attempt < 500 && m_server.pid > 0; ++attempt) {
            std::ifstream in(serverLog);
            std::stringstream text;
            text << in.rdbuf();
            const std::string log = text.str();
            // The address runs from "http://" to the slash after the port.
            const std::size_t at = log.find(kListening);
            const std::size_t url = at == std::string::npos ? at : log.find("http://", at);
            const std::size_t end = url == std::string::npos ? url : log.find('/', at + kListening.size());
            if (end != std::string::npos) {
                m_server.url = log.substr(url, end + 1 - url);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string configWithAccountUrl(const std::string& url) {
        const fs::path path = m_dir / "account.json";
        std::ofstream(path) << R"({"account_url": ")" << url << R"("})";
        return path.string();
    }

    // Settings whose account service refuses connections at once (nothing listens on port 9).
    // Runs that talk to a service go paced, not fast: its answers come in wall-clock time.
    std::string offlineConfig() {
        const fs::path path = m_dir / "offline.json";
        std::ofstream(path) << R"({"account_url": "http://127.0.0.1:9/"})";
        return path.string();
    }

    fs::path m_dir;
    int m_scripts = 0;
    ServerProcess m_server;
};

TEST_F(HostTest, ScriptRunsToItsEnd) {
    const fs::path shot = m_dir / "shots" / "demo.png";
    const std::string script = writeScript(
        "# a comment line\n"
        "until \"demo: scene entered\" 1\n"
        "until \"demo: ready\" 15\n"
        "wait 0.5   # trailing comment\n"
        "key right\n"
        "until \"machine diamond (101) on the panel\" 1\n"
        "key 23\n"
        "until \"demo: reels stopped\" 5\n"
        "shot " + shot.string() + "\n");
    const RunResult result = run({"--headless", "--config", offlineConfig(), "--script", script});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("demo: key 22"), std::string::npos);
    EXPECT_NE(result.output.find("demo: spin 1 on diamond"), std::string::npos) << result.output;
    ASSERT_TRUE(fs::exists(shot)) << result.output;
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HostTest, DemoPlaysOfflineWhenTheServerCannotBeReached) {
    const std::string script = writeScript(
        "until \"demo: ready\" 15\n"
        "key center\n"
        "until \"demo: reels stopped\" 5\n"
        "key up\n"
        "until \"demo: bet 200\" 1\n"
        "key center\n"
        "until \"demo: reels stopped\" 5\n");
    const RunResult result = run({"--headless", "--config", offlineConfig(), "--script", script});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("demo: server unreachable: no answer from http://127.0.0.1:9/player/create"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("demo: spin 2 on classic, bet 200, local stops"), std::string::npos) << result.output;
    // Each spin pays its bet and adds its win to the offline balance.
    const long long start = firstNumberAfter(result.output, "balance ");
    const std::vector<SpinEnd> ends = spinEnds(result.output);
    ASSERT_EQ(ends.size(), 2u) << result.output;
    EXPECT_EQ(start, 250000);
    EXPECT_EQ(ends[0].balance, start - 100 + ends[0].win);
    EXPECT_EQ(ends[1].balance, ends[0].balance - 200 + ends[1].win);
}

TEST_F(HostTest, DemoLogsInAndSpinsAgainstTheServer) {
    // The real game services on a free port; their first line names it.
    startServer();
    ASSERT_FALSE(m_server.url.empty()) << "the server did not start";

    const std::string script = writeScript(
        "until \"demo: ready\" 15\n"
        "key center\n"
        "until \"demo: reels stopped\" 15\n"
        "key right\n"
        "until \"on the panel\" 2\n"
        "key center\n"
        "until \"demo: reels stopped\" 15\n");
    const RunResult result = run({"--headless", "--config", configWithAccountUrl(m_server.url), "--script", script});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("demo: ready, online as guest"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("demo: spin 1 on classic"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("demo: spin 2 on diamond"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("local stops"), std::string::npos) << result.output;
    // The server's account: the start balance, less the bets, plus the wins.
    const long long start = firstNumberAfter(result.output, "balance ");
    const long long bet = firstNumberAfter(result.output, ", bet ");
    const std::vector<SpinEnd> ends = spinEnds(result.output);
    ASSERT_EQ(ends.size(), 2u) << result.output;
    EXPECT_EQ(start, 50000);
    EXPECT_GT(bet, 0);
    EXPECT_EQ(ends[0].balance, start - bet + ends[0].win);
    EXPECT_EQ(ends[1].balance, ends[0].balance - bet + ends[1].win);
}

TEST_F(HostTest, DemoReportsMachineSheetsItCannotOpen) {
    struct Case {
        const char* name;
        const char* textureKey;
        const char* keyMessage;
    };
    const std::vector<Case> cases = {
        {"malformed key", "not a key", "lanterna: the texture_key setting is not four hexadecimal words"},
        {"wrong key", "00000000,00000000,00000000,00000000", "demo: machine classic cannot be shown"},
    };
    const std::string script = writeScript("until \"demo: ready\" 15\nkey center\nkey right\nwait 0.2\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path config = m_dir / "bad-key.json";
        std::ofstream(config) << R"({"account_url": "http://127.0.0.1:9/", "texture_key": ")" << c.textureKey << R"("})";
        const RunResult result = run({"--headless", "--config", config.string(), "--script", script});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find(c.keyMessage), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("demo: machine diamond cannot be shown"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("demo: no machine on the panel to spin"), std::string::npos) << result.output;
    }
}

TEST_F(HostTest, UntilCountsLinesLoggedBeforeItAndTimesOut) {
    // The line came during the wait; each line satisfies one until only.
    const std::string seen = writeScript("wait 1.5\nuntil \"demo: scene entered\" 0\nquit\nwait 100\n");
    RunResult result = run({"--headless", "--fast", "--script", seen});
    EXPECT_EQ(result.status, 0) << result.output;

    const std::string once = writeScript("wait 1.5\nuntil \"demo: scene entered\" 0\nuntil \"demo: scene entered\" 0.2\n");
    result = run({"--headless", "--fast", "--script", once});
    EXPECT_EQ(result.status, 3) << result.output;

    const std::string missing = writeScript("until \"never printed\" 0.5\nquit\n");
    result = run({"--headless", "--fast", "--script", missing});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.output.find("script line 1: \"never printed\" not seen within 0.5 seconds"), std::string::npos)
        << result.output;
}

TEST_F(HostTest, GameEndingTheRunEndsTheScript) {
    const fs::path shot = m_dir / "never.png";
    const std::string script = writeScript("wait 0.2\nkey back\nshot " + shot.string() + "\nuntil \"x\" 5\n");
    const RunResult result = run({"--headless", "--fast", "--script", script});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("demo: back pressed, ending"), std::string::npos);
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(HostTest, BadScriptsAndOptionsExitWithTwo) {
    const fs::path badSecret = m_dir / "bad-secret.json";
    std::ofstream(badSecret) << R"({"sign_secret": "lanterna-dev-signing-secret-0032"})";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unknown command", {"--headless", "--fast", "--script", writeScript("wait 1\njump 3\n")}, "line 2"},
        {"unknown key", {"--headless", "--fast", "--script", writeScript("key sideways\n")}, "unknown key sideways"},
        {"bad seconds", {"--headless", "--fast", "--script", writeScript("wait soon\n")}, "line 1"},
        {"unclosed quote", {"--headless", "--fast", "--script", writeScript("until \"text 3\n")}, "unclosed quote"},
        {"missing script", {"--headless", "--script", (m_dir / "absent.txt").string()}, "cannot read script"},
        {"unknown option", {"--headless", "--colour"}, "unknown option --colour"},
        {"missing value", {"--headless", "--script"}, "--script needs a value"},
        {"missing settings file", {"--headless", "--config", (m_dir / "absent.json").string()}, "cannot read the settings"},
        {"malformed sign secret", {"--headless", "--config", badSecret.string()}, "sign_secret setting must be 32 ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST_F(HostTest, UnwritableDataFolderIsToldOnceAndTheRunGoesOn) {
    const fs::path notAFolder = m_dir / "not-a-folder";
    std::ofstream(notAFolder) << "a file where the data folder should be";
    const RunResult result = run({"--data-dir", notAFolder.string(), "--headless", "--fast", "--config", offlineConfig(),
                                  "--script", writeScript("wait 0.5\n")});
    EXPECT_EQ(result.status, 0) << result.output;
    const std::string told = "MessageBox: Progress not saved: Your progress cannot be saved on this device";
    const std::size_t first = result.output.find(told);
    EXPECT_NE(first, std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(told, first + 1), std::string::npos) << result.output;
}

TEST_F(HostTest, TerminationEndsTheRunCleanly) {
    const pid_t pid = start({"--headless", "--script", writeScript("wait 100000\n")});
    ASSERT_GT(pid, 0);
    // The handlers are in place before the stepper says how it runs; a signal sent earlier, as
    // a fixed pause allows on a busy machine, would kill the child the default way.
    ASSERT_TRUE(waitForOutput("lanterna: headless", pid)) << readOutput();
    ::kill(pid, SIGTERM);
    const RunResult result = finish(pid);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("lanterna: stop requested"), std::string::npos) << result.output;
}

TEST_F(HostTest, HelpPrintsTheUsage) {
    const RunResult result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.rfind("usage: lanterna", 0), 0u) << result.output;
}

TEST_F(HostTest, FastAloneRunsHeadless) {
    const RunResult result = run({"--fast", "--script", writeScript("wait 1\n")});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("lanterna: headless, fast"), std::string::npos) << result.output;
}

TEST_F(HostTest, LogFileReceivesTheLines) {
    const fs::path logFile = m_dir / "run.log";
    const std::string script = writeScript("key up\nwait 0.3\n");
    const RunResult result = run({"--headless", "--fast", "--log", logFile.string(), "--script", script});
    ASSERT_EQ(result.status, 0) << result.output;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("demo: key 19"), std::string::npos) << text.str();
}

}  // namespace
