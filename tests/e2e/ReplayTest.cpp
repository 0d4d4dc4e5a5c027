// A session played against the real server and recorded, then replayed offline with the server
// gone: the same log and the same pictures every time, the player's own folder untouched; a
// recording that says another spin than the game sends is caught on that spin's frame; a
// session killed mid-play replays to its last whole frame.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameLog.h"
#include "GameTest.h"
#include "RecordingRewrite.h"
#include "engine/session/RecordingReader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSampledFrames = 20;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Replay {
    int status = -1;
    std::string output;
    std::string log;
    std::vector<std::string> pictures;  // the bytes of each sampled frame's PNG
};

class ReplayTest : public GameTest {
protected:
    std::string recordingPath() const { return folder() + "session.rec"; }

    engine::session::Recording readBack(const std::string& path) const {
        std::string error;
        auto recording = engine::session::readRecording(path, error);
        EXPECT_TRUE(recording) << error;
        return recording ? std::move(*recording) : engine::session::Recording{};
    }

    // Frames spread over the whole recording, the first well after the start.
    static std::vector<uint64_t> sampleFrames(uint64_t frames) {
        std::vector<uint64_t> sampled;
        for (int i = 1; i <= kSampledFrames; ++i) {
            sampled.push_back(frames * i / (kSampledFrames + 1));
        }
        return sampled;
    }

    // Every replay writes the same files (the log names the pictures it writes); the result
    // holds their contents.
    Replay replay(const std::string& path, const std::vector<uint64_t>& frames) {
        const std::string run = folder() + "replay";
        const auto picture = [&](uint64_t frame) { return run + "-" + std::to_string(frame) + ".png"; };
        std::vector<std::string> options = {"--replay", path, "--fast", "--config", folder() + "lanterna.json",
                                            // Given, and left alone: a replay keeps to a folder of its own.
                                            "--data-dir", folder() + "player", "--log", run + ".log"};
        for (const uint64_t frame : frames) {
            options.insert(options.end(), {"--shot", std::to_string(frame) + ":" + picture(frame)});
        }
        fs::remove(run + ".log");
        GameRun game(run + ".out");
        Replay result;
        if (game.start(options)) {
            result.status = game.finish();
        }
        result.output = game.output();
        result.log = readBytes(run + ".log");
        for (const uint64_t frame : frames) {
            result.pictures.push_back(readBytes(picture(frame)));
            fs::remove(picture(frame));
        }
        return result;
    }

    // Every file of the player's folder, by name.
    std::map<std::string, std::string> playerFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder() + "player")) {
            files[entry.path().filename().string()] = readBytes(entry.path().string());
        }
        return files;
    }
};

// Log-in, the daily bonus, the guide's spin, spins on two more machines, two spins of
// auto-spin, a purchase from the menu's store, and the server going away and coming back.
const std::string kSession = std::string(
                                 "until \"game scene: player\" 15\n"
                                 "until \"show dailybonus dlg\" 5\n"
                                 "wait 1\nkey center\nwait 2.5\nkey center\n"
                                 "until \"DailyBonusDialog: closed\" 10\nwait 1\n") +
                             game_scripts::kGuide + game_scripts::kSpinPlayed +
                             "key right\nwait 1.5\nkey center\n" + game_scripts::kSpinPlayed +
                             "key right\nwait 1.5\nkey center\n" + game_scripts::kSpinPlayed +
                             game_scripts::kAutoSpin + game_scripts::kSpinPlayed + game_scripts::kSpinPlayed +
                             // Ends auto-spin: either the spin under way or one more.
                             "key center\n" + game_scripts::kSpinPlayed +
                             "wait 1\nkey 85\nwait 1\nkey down\nkey center\n"
                             "until \"StoreDialog: \" 10\nwait 1\nkey center\n"
                             // Centre closes the thanks.
                             "until \"Thank you for your payment\" 10\nwait 3\nkey center\nwait 1\n"
                             // The test stops the server on this key; the tournament poll notices.
                             // Waiting first for the key's own line uses up every line before it,
                             // so a poll that failed earlier (a time-out under load) does not count.
                             "key menu\n"
                             "until \"script: key 82\" 1\n"
                             "until \"m_getMatchAPI failed\" 30\n"
                             "key center\n"
                             "until \"error code = 0\" 10\n"
                             "wait 1\n"
                             // The test starts the server again; the poll under the dialog notices.
                             "until \"m_getMatchAPI isSuccess\" 30\n"
                             "key center\n"
                             "until \"game scene: player\" 15\nwait 1\nkey center\n" +
                             game_scripts::kSpinPlayed;

TEST_F(ReplayTest, RecordedSessionReplaysOfflineToTheSameLogAndPictures) {
    const std::unique_ptr<GameRun> run = launch(kSession, true, {"--record", recordingPath()});
    ASSERT_TRUE(run->waitForLine("script: key 82", 120)) << run->output();
    server().stop();
    ASSERT_TRUE(run->waitForLine("error code = 0", 30)) << run->output();
    ASSERT_TRUE(server().start()) << server().log();
    ASSERT_EQ(run->finish(), 0) << run->output();
    const std::string recorded = run->output();
    ASSERT_GE(spinRecords(recorded).size(), 7u) << recorded;
    ASSERT_EQ(countLines(recorded, "Thank you for your payment"), 1) << recorded;
    // Offline from here on.
    server().stop();

    const engine::session::Recording recording = readBack(recordingPath());
    EXPECT_TRUE(recording.endedCleanly);
    // The development secrets the run used are nowhere in the file.
    const std::string bytes = readBytes(recordingPath());
    for (const char* secret : {"LanternaDevelopmentSignSecret032", "lanternaSave1", "4c414e54,45524e41", "lanterna-dev-store-key"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    EXPECT_EQ(recording.start.settings.count("sign_secret"), 0u);
    EXPECT_EQ(recording.start.files.count("settings.json"), 0u);  // a fresh install: no store yet
    const std::vector<uint64_t> frames = sampleFrames(recording.frameCount);
    const std::map<std::string, std::string> before = playerFiles();
    std::vector<Replay> replays;
    for (int i = 0; i < 3; ++i) {
        replays.push_back(replay(recordingPath(), frames));
        ASSERT_EQ(replays.back().status, 0) << replays.back().output;
    }
    EXPECT_EQ(playerFiles(), before);

    // The game said in the replay what it said while it was played.
    EXPECT_EQ(gameLines(replays[0].output), gameLines(recorded));
    EXPECT_NE(replays[0].output.find("replay: end of the recording after frame " + std::to_string(recording.frameCount - 1)),
              std::string::npos)
        << replays[0].output;
    for (std::size_t i = 1; i < replays.size(); ++i) {
        SCOPED_TRACE("replay " + std::to_string(i + 1));
        EXPECT_EQ(replays[i].log, replays[0].log);
        for (std::size_t shot = 0; shot < frames.size(); ++shot) {
            EXPECT_FALSE(replays[i].pictures[shot].empty()) << "frame " << frames[shot];
            EXPECT_TRUE(replays[i].pictures[shot] == replays[0].pictures[shot]) << "frame " << frames[shot];
        }
    }
}

TEST_F(ReplayTest, ChangedSpinRequestIsADivergenceOnItsFrame) {
    // A second session on the device: the saved state (the guide done) is part of the recording.
    ASSERT_EQ(play(std::string(kEnterGame) + kGuide + kSpinPlayed).status, 0);
    const std::string script = std::string(kEnterGame) + "key center\n" + kSpinPlayed + "key right\nwait 1.5\nkey center\n" + kSpinPlayed;
    const RunResult run = play(script, true, {"--record", recordingPath()});
    ASSERT_EQ(run.status, 0) << run.output;
    server().stop();

    GameRun info(folder() + "info.out");
    ASSERT_TRUE(info.start({"--replay-info", recordingPath()}));
    ASSERT_EQ(info.finish(), 0) << info.output();
    for (const char* line : {"format: version 1\n", "build: 3.7.6 (376)\n", "data file settings.json: ", "data file device_id: 16 bytes\n",
                             "ended: cleanly\n", "input: 4 keys, 0 touches, 0 pointer moves, "}) {
        EXPECT_NE(info.output().find(line), std::string::npos) << line << "\n" << info.output();
    }
    // As recorded, it plays to its end.
    const Replay unchanged = replay(recordingPath(), {});
    EXPECT_EQ(unchanged.status, 0) << unchanged.output;
    EXPECT_EQ(spinRecords(unchanged.output).size(), 2u) << unchanged.output;

    // The recording of a build that bet 20 where this one bets 10, on the second spin.
    engine::session::Recording recording = readBack(recordingPath());
    std::vector<std::size_t> spins;
    for (std::size_t i = 0; i < recording.requests.size(); ++i) {
        if (recording.requests[i].url.find(".spin?bet=10&") != std::string::npos) {
            spins.push_back(i);
        }
    }
    ASSERT_EQ(spins.size(), 2u);
    engine::session::RequestRecord& changed = recording.requests[spins[1]];
    const std::string sent = changed.url;
    changed.url.replace(changed.url.find("bet=10&"), 7, "bet=20&");
    const std::string changedPath = folder() + "changed.rec";
    ASSERT_TRUE(writeRecording(recording, changedPath));

    const Replay replayed = replay(changedPath, {});
    EXPECT_EQ(replayed.status, 4) << replayed.output;
    const std::string frame = std::to_string(changed.frame);
    EXPECT_NE(replayed.output.find("replay: divergence at frame " + frame + ": request " + std::to_string(spins[1]) + " (GET " +
                                   sent + ") differs from the recording (GET " + changed.url + " on frame " + frame +
                                   "): parameter bet: recorded \"20\", sent \"10\""),
              std::string::npos)
        << replayed.output;
    // Played as recorded up to there: the first spin, and no frame after the divergence.
    EXPECT_EQ(spinRecords(replayed.output).size(), 1u) << replayed.output;
    EXPECT_EQ(replayed.output.find("end of the recording"), std::string::npos);
}

TEST_F(ReplayTest, SessionKilledMidPlayReplaysToItsLastWholeFrame) {
    const std::string script = std::string(kEnterGame) + kGuide + kSpinPlayed + "key right\nwait 1.5\nkey center\n" + kSpinPlayed +
                               "wait 600\n";
    const std::unique_ptr<GameRun> run = launch(script, true, {"--record", recordingPath()});
    // Killed in the long wait after the second spin has played out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (countLines(run->output(), "syncAccount") < 4 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(countLines(run->output(), "syncAccount"), 4) << run->output();
    // The frame that logged the last line may not have ended yet: once the file grows again, a
    // later frame was written, and every one before it.
    const auto written = fs::file_size(recordingPath());
    while (fs::file_size(recordingPath()) == written && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(run->pid(), SIGKILL);
    EXPECT_EQ(run->finish(), 128 + SIGKILL);
    const std::string recorded = run->output();
    server().stop();

    const engine::session::Recording recording = readBack(recordingPath());
    EXPECT_FALSE(recording.endedCleanly);
    ASSERT_GT(recording.frameCount, 0u);
    const Replay replayed = replay(recordingPath(), {recording.frameCount - 1});
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: the recording was cut off"), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: end of the recording after frame " + std::to_string(recording.frameCount - 1)),
              std::string::npos)
        << replayed.output;
    EXPECT_FALSE(replayed.pictures[0].empty());
    // What the replay said is what the killed run said, up to the frame it got to.
    const std::vector<std::string> replayedLines = gameLines(replayed.output);
    const std::vector<std::string> recordedLines = gameLines(recorded);
    ASSERT_LE(replayedLines.size(), recordedLines.size());
    EXPECT_TRUE(std::equal(replayedLines.begin(), replayedLines.end(), recordedLines.begin())) << replayed.output;
    EXPECT_EQ(spinRecords(replayed.output).size(), 2u) << replayed.output;
}

}  // namespace
