// Runs the real lanterna binary headless and fast with scripts: exit statuses, "until", keys
// by name, screenshots.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "XvfbDisplay.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The balance the top bar shows after each spin: the line right after every second
// "syncAccount" (the first comes when the bet is taken, the second when the reels settle).
std::vector<long long> balancesAfterSpins(const std::string& output) {
    // The text ends in a newline, so the substring taken after a match starts on the next line,
    // where stoll reads the leading digits and stops at the first other character. A following
    // line that doesn't begin with a number makes stoll throw, which fails the test.
    static const std::string kSync = "syncAccount\n";
    std::vector<long long> balances;
    int seen = 0;
    for (std::size_t at = output.find(kSync); at != std::string::npos; at = output.find(kSync, at + 1)) {
        // Counting starts at one, so matches 2, 4, 6 and so on are kept: two spins log four such
        // lines and give two balances. An extra or a lost line would shift the pairing for
        // everything after it.
        if (++seen % 2 == 0) {
            balances.push_back(std::stoll(output.substr(at + kSync.size())));
        }
    }
    return balances;
}

// Gives -1 when the prefix is absent, and throws from stoll when it is there without a number
// behind it. Only the first match at or after `from` is read, so later values of the same line
// don't matter.
long long firstNumberAfter(const std::string& output, const std::string& prefix, std::size_t from = 0) {
    const std::size_t at = output.find(prefix, from);
    return at == std::string::npos ? -1 : std::stoll(output.substr(at + prefix.size()));
}

// The search moves on by one character, not by the length of the text, so overlapping matches
// count too: "aa" is found twice in "aaa".
std::size_t countOf(const std::string& output, const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// A lanterna-server child, stopped when the test is done with it.
struct ServerProcess {
    // Holds -1 while there is no child. stop() signals only a positive pid, because kill() with -1
    // would reach every process the user may signal.
    pid_t pid = -1;
    std::string url;

    ServerProcess() = default;
    // Two copies would hold the same pid, and the second to be destroyed would signal and wait for
    // a process that the first had already reaped.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { stop(); }
    void stop() {
        // May be called repeatedly: TearDown() calls it and the destructor calls it again, and the
        // reset to -1 turns the second call into nothing. Waiting after the signal reaps the child
        // and means that the server has ended when this returns.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

// How one run ended: the exit status, or 128 plus the signal number if a signal killed it, or -1
// if it never started. The output holds stdout and stderr together.
struct RunResult {
    int status = -1;
    std::string output;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the path, so whatever an interrupted test left there is removed first.
        m_dir = fs::temp_directory_path() / ("lanterna-host-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The server's data and log lie inside this folder, so it has to end before the folder is
        // deleted, or it could still be writing there.
        m_server.stop();
        fs::remove_all(m_dir);
    }

    std::string writeScript(const std::string& text) {
        // The counter gives every script of a test its own file, so a list of cases can prepare
        // several scripts before the first one runs.
        const fs::path path = m_dir / ("script" + std::to_string(m_scripts++) + ".txt");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a child can open it.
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
        // The last run's output goes first: posix_spawn may return before the child has opened
        // (and emptied) the file, as it does under qemu, and a poll would read the old lines.
        fs::remove(outputPath());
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

    // Blocks until the child has ended and only then reads the file, so the output is complete.
    // There is no time limit here: the script, an option error or a signal has to end the run.
    RunResult finish(pid_t pid) {
        RunResult result;
        if (pid > 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A child killed by SIGTERM (15) gives 128 + 15 = 143, as a shell would report it, so
            // a check for status 0 also catches death by signal.
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        result.output = readOutput();
        return result;
    }

    // Starts and waits in one go. A test that has to act on the child while it runs calls start()
    // and finish() itself.
    RunResult run(std::vector<std::string> arguments) { return finish(start(std::move(arguments))); }

    // Opens the file anew on each call, so it can be used while the child still writes and returns
    // what has arrived so far. A file that can't be opened gives an empty string.
    std::string readOutput() const {
        std::ifstream in(outputPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Polls the output of the running child `pid` until it holds `line` (true) or the child
    // has ended or a minute has passed (false).
    bool waitForOutput(const std::string& line, pid_t pid) const {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (readOutput().find(line) != std::string::npos) {
                return true;
            }
            // With WNOHANG the result is 0 as long as the child runs. Any other result means that
            // it has ended, and this call has then reaped it, so finish() could no longer learn
            // its status after a false.
            if (::waitpid(pid, nullptr, WNOHANG) != 0) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // One file for all runs of a test: start() empties it, so a test that needs an earlier run's
    // text must keep that run's RunResult.
    std::string outputPath() const { return (m_dir / "output.txt").string(); }

    // Starts lanterna-server on a free port, its output to a file; the url stays empty when it
    // does not listen within five seconds.
    void startServer() {
        const fs::path serverLog = m_dir / "server.txt";
        // Port 0 lets the system choose a free one, which is why the address has to be read back
        // from the log below.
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
        // The pid goes straight into the fixture, so TearDown() stops the server even when the
        // test gives up before using it.
        if (posix_spawn(&m_server.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_server.pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        static const std::string kListening = "listening on http://127.0.0.1:";
        // 500 attempts with 10 ms of sleep make up the five seconds. A failed spawn leaves the pid
        // at -1 and skips the loop.
        for (int attempt = 0; attempt < 500 && m_server.pid > 0; ++attempt) {
            std::ifstream in(serverLog);
            std::stringstream text;
            text << in.rdbuf();
            const std::string log = text.str();
            // The address runs from "http://" to the slash after the port.
            const std::size_t at = log.find(kListening);
            const std::size_t url = at == std::string::npos ? at : log.find("http://", at);
            // Searching behind the whole marker passes over the slashes of the scheme. The closing
            // slash also proves that the port was written completely. With the marker at 0 and
            // port 4123, the url starts at 13 and the slash is at 34, so 34 + 1 - 13 = 22
            // characters are taken.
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
        // The url is put between the quotes without escaping, so it must not contain quotes or
        // backslashes.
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
    // Without the services the guest log-in fails; the error dialog's centre key tries again.
    const fs::path shot = m_dir / "shots" / "error.png";
    const std::string script = writeScript(
        "# a comment line\n"
        "until \"loginAPI = \" 5\n"
        "until \"m_guestLoginAPI Failed\" 15\n"
        "wait 0.5   # trailing comment\n"
        "shot " + shot.string() + "\n"
        "key 23\n"
        "until \"m_guestLoginAPI Failed\" 15\n");
    const RunResult result = run({"--headless", "--config", offlineConfig(), "--script", script});
    EXPECT_EQ(result.status, 0) << result.output;
    // Two of each are expected: the log-in at the start and the one that the script's key press
    // causes. A key without effect would leave one.
    EXPECT_EQ(countOf(result.output, "error code = 7"), 2u) << result.output;
    EXPECT_EQ(countOf(result.output, "loginAPI = http://127.0.0.1:9/player/create?"), 2u) << result.output;
    // Nothing in the fixture creates the "shots" folder, so this also shows that the host makes
    // missing folders for a screenshot.
    ASSERT_TRUE(fs::exists(shot)) << result.output;
    std::ifstream png(shot, std::ios::binary);
    // Zeroed so that a file that is too short compares as different instead of leaving undefined
    // bytes. The PNG signature begins with a byte that isn't text, so the comparison starts at the
    // second.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HostTest, GameLogsInAndSpinsAgainstTheServer) {
    // The real game services on a free port; their first line names it.
    startServer();
    ASSERT_FALSE(m_server.url.empty()) << "the server did not start";
    const std::string config = configWithAccountUrl(m_server.url);

    // A fresh install: the daily bonus first, then the guide, whose last key spins; one more spin.
    const std::string script = writeScript(
        "until \"game scene: player\" 30\n"
        "until \"show dailybonus dlg\" 5\n"
        "key center\n"
        "until \"DailyBonusDialog: collect dialog shown\" 10\n"
        "key center\n"
        "until \"DailyBonusDialog: closed\" 30\n"
        "key left\nwait 1.2\nkey right\nwait 1\nkey up\nwait 0.5\nkey down\nwait 0.5\n"
        "key center\n"
        "until \"syncAccount\" 30\nuntil \"syncAccount\" 30\n"
        "key center\n"
        "until \"syncAccount\" 30\nuntil \"syncAccount\" 30\n");
    const RunResult first = run({"--headless", "--config", config, "--script", script});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("m_getMatchAPI Success"), std::string::npos) << first.output;
    EXPECT_EQ(firstNumberAfter(first.output, "balance "), 50000) << first.output;
    const std::vector<long long> balances = balancesAfterSpins(first.output);
    ASSERT_EQ(balances.size(), 2u) << first.output;

    // The next start logs in again: the server holds what the top bar showed last.
    const RunResult second = run({"--headless", "--config", config, "--script",
                                  writeScript("until \"game scene: player\" 30\n")});
    ASSERT_EQ(second.status, 0) << second.output;
    const std::string player = "game scene: player ";
    EXPECT_EQ(firstNumberAfter(second.output, player), firstNumberAfter(first.output, player));
    EXPECT_EQ(firstNumberAfter(second.output, "balance "), balances.back()) << second.output;
}

TEST_F(HostTest, MalformedArchiveKeyIsToldAndTheGameGoesOn) {
    const fs::path config = m_dir / "bad-key.json";
    std::ofstream(config) << R"({"account_url": "http://127.0.0.1:9/", "texture_key": "not a key"})";
    // Waiting for the failed log-in shows that the game got past the bad setting and went on to
    // its first request.
    const std::string script = writeScript("until \"m_guestLoginAPI Failed\" 15\nwait 0.2\n");
    const RunResult result = run({"--headless", "--config", config.string(), "--script", script});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("the texture_key setting is not four hexadecimal words"), std::string::npos)
        << result.output;
}

TEST_F(HostTest, UntilCountsLinesLoggedBeforeItAndTimesOut) {
    // The line came during the wait; each line satisfies one until only.
    const std::string seen = writeScript("wait 1.5\nuntil \"loginAPI = \" 0\nquit\nwait 100\n");
    RunResult result = run({"--headless", "--fast", "--config", offlineConfig(), "--script", seen});
    EXPECT_EQ(result.status, 0) << result.output;

    // The first until uses up the only matching line, so the second finds nothing in its 0.2
    // seconds and the run ends with 3, the status for a timeout.
    const std::string once = writeScript("wait 1.5\nuntil \"loginAPI = \" 0\nuntil \"loginAPI = \" 0.2\n");
    result = run({"--headless", "--fast", "--config", offlineConfig(), "--script", once});
    EXPECT_EQ(result.status, 3) << result.output;

    const std::string missing = writeScript("until \"never printed\" 0.5\nquit\n");
    result = run({"--headless", "--fast", "--script", missing});
    EXPECT_EQ(result.status, 3);
    // Script lines are counted from one, and the message repeats the text and the limit as the
    // script gave them.
    EXPECT_NE(result.output.find("script line 1: \"never printed\" not seen within 0.5 seconds"), std::string::npos)
        << result.output;
}

TEST_F(HostTest, GameEndingTheRunEndsTheScript) {
    const fs::path shot = m_dir / "never.png";
    // The back key ends the game, so the commands after it must be dropped. Were the until still
    // carried out, it would time out and the status would be 3 instead of 0.
    const std::string script = writeScript("wait 0.2\nkey back\nshot " + shot.string() + "\nuntil \"x\" 5\n");
    const RunResult result = run({"--headless", "--fast", "--config", offlineConfig(), "--script", script});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("code = 4"), std::string::npos) << result.output;
    // The missing screenshot shows that the script stopped at the key and didn't just end early in
    // its last wait.
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(HostTest, BadScriptsAndOptionsExitWithTwo) {
    const fs::path badSecret = m_dir / "bad-secret.json";
    std::ofstream(badSecret) << R"({"sign_secret": "lanterna-dev-signing-secret-0032"})";
    const fs::path foreign = m_dir / "foreign.rec";
    std::ofstream(foreign) << "\x89PNG\r\n\x1a\n not a recording";
    const fs::path cut = m_dir / "cut.rec";
    std::ofstream(cut, std::ios::binary) << std::string("LNTRSESS\x01\0\0\0S\x40\0\0\0abc", 20);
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
        {"foreign recording", {"--headless", "--replay", foreign.string()}, "not a lanterna session recording"},
        {"recording cut in its start", {"--headless", "--replay", cut.string()}, "cut off before its session start ends"},
        {"missing recording", {"--headless", "--replay", (m_dir / "absent.rec").string()}, "cannot read"},
        {"foreign recording described", {"--replay-info", foreign.string()}, "not a lanterna session recording"},
        {"until without a replay", {"--headless", "--until", "5"}, "--until and --shot belong to --replay"},
        {"shot without a frame", {"--replay", foreign.string(), "--shot", "five.png"}, "--shot needs FRAME:PNG"},
        {"until not a number", {"--replay", foreign.string(), "--until", "soon"}, "--until needs a frame number"},
        {"record and replay", {"--record", (m_dir / "a.rec").string(), "--replay", foreign.string()}, "cannot go together"},
        {"replay with a script", {"--replay", foreign.string(), "--script", writeScript("wait 1\n")}, "not from --script"},
        {"recording nowhere", {"--headless", "--fast", "--config", offlineConfig(), "--record", "/proc/none/a.rec"},
         "cannot record to /proc/none/a.rec"},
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
    // A folder where the save goes: the folder itself takes files, but no save can replace it.
    const fs::path saveIsAFolder = m_dir / "save-is-a-folder";
    fs::create_directories(saveIsAFolder / "settings.json");
    for (const fs::path& folder : {notAFolder, saveIsAFolder}) {
        SCOPED_TRACE(folder.string());
        const RunResult result = run({"--data-dir", folder.string(), "--headless", "--fast", "--config", offlineConfig(),
                                      "--script", writeScript("wait 0.5\n")});
        EXPECT_EQ(result.status, 0) << result.output;
        const std::string told = "MessageBox: Progress not saved: Your progress cannot be saved on this device";
        const std::size_t first = result.output.find(told);
        EXPECT_NE(first, std::string::npos) << result.output;
        EXPECT_EQ(result.output.find(told, first + 1), std::string::npos) << result.output;
    }
}

// A save that stops reaching the disk during play, as when the disk fills up, is told the same
// way, once: here the store has grown to within a few bytes of what it may hold, so the log-in's
// save is the first that cannot be written.
TEST_F(HostTest, SaveFailingDuringPlayIsToldOnce) {
    startServer();
    ASSERT_FALSE(m_server.url.empty()) << "the server did not start";
    fs::create_directories(m_dir / "data");
    std::ofstream(m_dir / "data" / "settings.json")
        << R"({"padding":")" << std::string(8 * 1024 * 1024 - 64, 'p') << R"("})";
    const RunResult result = run({"--headless", "--config", configWithAccountUrl(m_server.url), "--script",
                                  writeScript("until \"game scene: player\" 30\nkey left\nwait 1\nkey right\nwait 1\n")});
    EXPECT_EQ(result.status, 0) << result.output.substr(0, 2000);
    EXPECT_NE(result.output.find("would be longer than 8388608 bytes, not written"), std::string::npos);
    EXPECT_EQ(countOf(result.output, "MessageBox: Progress not saved"), 1u) << result.output.substr(0, 2000);
}

TEST_F(HostTest, TerminationEndsTheRunCleanlyWithTheSignalsStatus) {
    for (const char* text : {"wait 100000\n", "until \"never\" 100000000\n"}) {
        SCOPED_TRACE(text);
        const pid_t pid = start({"--headless", "--script", writeScript(text)});
        ASSERT_GT(pid, 0);
        // The handlers are in place before the stepper says how it runs; a signal sent earlier, as
        // a fixed pause allows on a busy machine, would kill the child the default way.
        ASSERT_TRUE(waitForOutput("lanterna: headless", pid)) << readOutput();
        ::kill(pid, SIGTERM);
        const RunResult result = finish(pid);
        EXPECT_EQ(result.status, 128 + SIGTERM) << result.output;
        EXPECT_NE(result.output.find("lanterna: stop requested"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("lanterna: ended by signal 15, exit status 143"), std::string::npos)
            << result.output;
        EXPECT_EQ(result.output.find("not seen within"), std::string::npos) << result.output;
    }
}

TEST_F(HostTest, HelpTellsHowToPlayAndWhatTheGameNeeds) {
    const std::string data = (m_dir / "data").string();
    const RunResult result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.rfind("usage: lanterna", 0), 0u) << result.output;
    const char* const mentions[] = {
        // the keys: remote, keyboard and game pad
        "arrow keys", "d-pad", "Enter, keypad Enter", "Escape, Backspace", "Space, P", "Start", "F11, Alt+Enter",
        // the services, and who starts them
        "lanterna-server", "./play starts lanterna-server", "http://127.0.0.1:8377/",
        // the settings file, its keys and their overrides
        "lanterna.json", "--config FILE", "account_url", "sign_secret", "debug_log_keys", "LANTERNA_<KEY>",
        "LANTERNA_ACCOUNT_URL",
        // the data folder, and the one this run uses
        "LANTERNA_DATA_DIR", "~/.local/share/lanterna",
        // the window
        "--size WxH", "--fullscreen",
    };
    for (const char* mention : mentions) {
        EXPECT_NE(result.output.find(mention), std::string::npos) << mention << "\n" << result.output;
    }
    EXPECT_NE(result.output.find("This run: " + data), std::string::npos) << result.output;
}

TEST_F(HostTest, WrongSizesAreRefused) {
    for (const char* size : {"", "1024", "1024x", "x768", "1024x768x2", "1024*768", "100x100", "20000x720", "-1024x768",
                             "1024x768px"}) {
        SCOPED_TRACE(size);
        const RunResult result = run({"--headless", "--size", size});
        EXPECT_EQ(result.status, 2) << result.output;
        EXPECT_NE(result.output.find("--size needs WIDTHxHEIGHT"), std::string::npos) << result.output;
    }
    const RunResult missing = run({"--headless", "--size"});
    EXPECT_EQ(missing.status, 2) << missing.output;
}

// Width and height of a PNG file, from its header; zeros when it is none.
std::pair<int, int> pngSize(const fs::path& path) {
    std::ifstream png(path, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    if (!png || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return {0, 0};
    }
    const auto word = [&header](int at) {
        return static_cast<int>(header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]);
    };
    return {word(16), word(20)};
}

TEST_F(HostTest, SizeShapesTheHeadlessFrameAndTheDesignArea) {
    const struct {
        const char* size;
        int width, height;
        const char* frameLine;
    } cases[] = {
        {"1024x768", 1024, 768, "1024.00, 768.00"},
        {"960x640", 960, 640, "960.00, 640.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path shot = m_dir / (std::string(c.size) + ".png");
        const RunResult result =
            run({"--fast", "--size", c.size, "--config", offlineConfig(), "--script", writeScript("wait 0.5\nshot " + shot.string() + "\n")});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find(c.frameLine), std::string::npos) << result.output;
        EXPECT_EQ(pngSize(shot), std::make_pair(c.width, c.height));
    }
}

TEST_F(HostTest, WindowTakesTheSizeOrTheWholeScreenOnABareXServer) {
    testing_graphics::XvfbDisplay display(1600, 900);
    if (!display.isRunning()) {
        GTEST_SKIP() << display.error();
    }
    // Mesa's driver and the D-Bus client keep a few allocations until a windowed process exits,
    // from frames a sanitizer cannot name once the driver is unloaded; the window suites check
    // our own leaks in process. Here the window's size is on trial.
    const char* const sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const bool hadOptions = sanitizerOptions != nullptr;
    const std::string savedOptions = hadOptions ? sanitizerOptions : "";
    setenv("ASAN_OPTIONS", (savedOptions + (savedOptions.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    struct RestoreOptions {
        bool had;
        std::string value;
        ~RestoreOptions() {
            if (had) {
                setenv("ASAN_OPTIONS", value.c_str(), 1);
            } else {
                unsetenv("ASAN_OPTIONS");
            }
        }
    } restore{hadOptions, savedOptions};
    const struct {
        std::vector<std::string> options;
        const char* windowLine;
        int width, height;
    } cases[] = {
        {{"--size", "1024x768"}, "Window: 1024 x 768 pixels\n", 1024, 768},
        {{"--fullscreen"}, "Window: 1600 x 900 pixels, full screen", 1600, 900},
        {{"--fullscreen", "--size", "960x640"}, "Window: 1600 x 900 pixels, full screen", 1600, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowLine);
        const fs::path shot = m_dir / "window.png";
        fs::remove(shot);
        std::vector<std::string> arguments = c.options;
        for (const std::string& more :
             {std::string("--config"), offlineConfig(), std::string("--script"),
              writeScript("until \"m_guestLoginAPI Failed\" 30\nshot " + shot.string() + "\n")}) {
            arguments.push_back(more);
        }
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find("lanterna: window"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.windowLine), std::string::npos) << result.output;
        EXPECT_EQ(pngSize(shot), std::make_pair(c.width, c.height)) << result.output;
    }
}

TEST_F(HostTest, FastAloneRunsHeadless) {
    // Deliberately without --headless: the line checked below shows that --fast implies it.
    const RunResult result = run({"--fast", "--script", writeScript("wait 1\n")});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("lanterna: headless, fast"), std::string::npos) << result.output;
}

TEST_F(HostTest, LogFileReceivesTheLines) {
    const fs::path logFile = m_dir / "run.log";
    const std::string script = writeScript("key up\nwait 0.3\n");
    const RunResult result =
        run({"--headless", "--fast", "--config", offlineConfig(), "--log", logFile.string(), "--script", script});
    ASSERT_EQ(result.status, 0) << result.output;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    // Reads the file named by --log, not the captured output, so lines that only reach the console
    // would fail here.
    EXPECT_NE(text.str().find("code = 19"), std::string::npos) << text.str();
}

}  // namespace
