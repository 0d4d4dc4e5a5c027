// A session recorded in-process and replayed: keys, touches, resizes and clock readings come
// back on their frames, the random numbers repeat, and the replay ends on the recording's last
// frame, on the frame asked for, or at the first thing the game does that the recording did not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RandomSource.h"
#include "engine/scene/Layer.h"
#include "engine/session/RecordingReader.h"
#include "engine/session/SessionPlayer.h"
#include "engine/session/SessionRecorder.h"

namespace engine::testing {
namespace {

using namespace engine::session;

// Notes every key, touch and the pointer coming and going with the frame it arrived on, and reads
// the clock every third frame.
class WatchLayer : public Layer {
public:
    static WatchLayer* create(Director& director, std::vector<std::string>* heard) {
        WatchLayer* layer = createAutoreleased<WatchLayer>();
        layer->m_director = &director;
        layer->m_heard = heard;
        layer->setKeypadEnabled(true);
        layer->setTouchEnabled(true);
        layer->setContentSize({960, 640});
        return layer;
    }
    void onEnter() override {
        Layer::onEnter();
        m_director->getContext().scheduler().scheduleUpdate(this, 0, [this](float) {
            if (m_director->getTotalFrames() % 3 == 0) {
                note("clock " + std::to_string(deviceMilliseconds()));
            }
        });
    }
    void onExit() override {
        m_director->getContext().scheduler().unscheduleUpdate(this);
        Layer::onExit();
    }
    void keypadPress(int code) override { note("key " + std::to_string(code)); }
    bool onTouchBegan(const Vec2& point) override {
        note("touch " + std::to_string(static_cast<int>(point.x)));
        return true;
    }
    bool onPointerHover(const Vec2& point) override {
        if (!m_hovered) {
            note("hover " + std::to_string(static_cast<int>(point.x)));
        }
        m_hovered = true;
        return true;
    }
    void onPointerLeft() override {
        note("left");
        m_hovered = false;
    }

private:
    void note(const std::string& what) { m_heard->push_back(std::to_string(m_director->getTotalFrames()) + ": " + what); }

    Director* m_director = nullptr;
    std::vector<std::string>* m_heard = nullptr;
    bool m_hovered = false;
};

class SessionPlayerTest : public EngineTest {
protected:
    static constexpr int kFrames = 12;

    void SetUp() override {
        m_path = (std::filesystem::temp_directory_path() / ("lanterna-player-" + std::to_string(::getpid()) + ".rec")).string();
    }
    void TearDown() override {
        std::filesystem::remove(m_path);
        EngineTest::TearDown();
    }

    void startScene(std::vector<std::string>& heard) {
        director().setFrameSize({960, 640});
        runScene()->addChild(WatchLayer::create(director(), &heard));
    }

    // Plays kFrames frames with keys on frames 2 and 7, a click on frame 4, a resize before
    // frame 5, the pointer over the picture on frames 3 and 8 and out of the window on frame 10,
    // recording them; returns what the game heard and the random numbers it drew.
    std::vector<std::string> recordSession(std::vector<uint32_t>& draws) {
        std::vector<std::string> heard;
        startScene(heard);
        SessionStart start;
        start.randomSeed = 42;
        start.startedAt = systemMilliseconds();
        start.frameSize = {960, 640};
        seedRandom(start.randomSeed);
        SessionRecorder recorder;
        EXPECT_TRUE(recorder.begin(m_path, start, director()));
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame == 2 || frame == 7) {
                director().getContext().keypadDispatcher().queueKey(20 + frame);
            }
            if (frame == 4) {
                director().getContext().touchDispatcher().queueTouch(TouchPhase::Began, {100, 100});
                director().getContext().touchDispatcher().queueTouch(TouchPhase::Ended, {100, 100});
            }
            if (frame == 5) {
                director().setFrameSize({1280, 720});
            }
            HoverDispatcher& hover = director().getContext().hoverDispatcher();
            if (frame == 3 || frame == 8) {
                hover.queueHover({100, 300});
                hover.queueHover({static_cast<float>(frame) * 60, 300});  // a frame's newest place counts
            }
            if (frame == 10) {
                hover.queueLeave();
            }
            draws.push_back(randomNumber());
            director().runFrames(1);
        }
        recorder.finish();
        EXPECT_EQ(recorder.framesRecorded(), static_cast<uint64_t>(kFrames));
        return heard;
    }

    Recording readBack() {
        std::string error;
        auto recording = readRecording(m_path, error);
        EXPECT_TRUE(recording) << error;
        return recording ? std::move(*recording) : Recording{};
    }

    // Replays until the director ends; what the game heard, and the frames resized on.
    std::vector<std::string> replay(SessionPlayer& player, std::vector<uint32_t>* draws = nullptr) {
        std::vector<std::string> heard;
        startScene(heard);
        player.begin(director());
        for (int frame = 0; frame < kFrames + 5 && !director().hasEnded(); ++frame) {
            if (draws) {
                draws->push_back(randomNumber());
            }
            director().runFrames(1);
        }
        player.finish();
        return heard;
    }

    std::string m_path;
};

TEST_F(SessionPlayerTest, InputAndClockComeBackOnTheirFramesAndTheReplayEndsWithTheRecording) {
    std::vector<uint32_t> recordedDraws;
    const std::vector<std::string> recorded = recordSession(recordedDraws);
    ASSERT_EQ(std::count(recorded.begin(), recorded.end(), "2: key 22"), 1);
    // The key takes over from the pointer; the click does not make it come again. After the
    // resize, frame pixel 480 is design point 337.
    const std::vector<std::string> pointer = {"3: hover 180", "7: left", "8: hover 337", "10: left"};
    std::vector<std::string> heardOfPointer;
    std::copy_if(recorded.begin(), recorded.end(), std::back_inserter(heardOfPointer), [](const std::string& line) {
        return line.find("hover") != std::string::npos || line.find("left") != std::string::npos;
    });
    ASSERT_EQ(heardOfPointer, pointer);
    director().reset();

    std::vector<std::string> resizes;
    SessionPlayer player(readBack(), [&](const FrameSize& size) {
        resizes.push_back(std::to_string(director().getTotalFrames()) + ": " + std::to_string(static_cast<int>(size.width)));
        director().setFrameSize({size.width, size.height});
    });
    LogCapture log;
    std::vector<uint32_t> replayedDraws;
    const std::vector<std::string> replayed = replay(player, &replayedDraws);

    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(replayedDraws, recordedDraws);
    EXPECT_EQ(resizes, (std::vector<std::string>{"5: 1280"}));
    EXPECT_FALSE(player.hasDiverged()) << player.divergence();
    EXPECT_EQ(director().getTotalFrames(), static_cast<uint64_t>(kFrames));
    EXPECT_TRUE(log.contains("replay: end of the recording after frame 11"));
}

TEST_F(SessionPlayerTest, ReplayStopsAfterTheFrameAskedFor) {
    std::vector<uint32_t> draws;
    recordSession(draws);
    director().reset();
    SessionPlayer player(readBack(), {});
    player.stopAfter(4);
    LogCapture log;
    const std::vector<std::string> replayed = replay(player);
    EXPECT_EQ(director().getTotalFrames(), 5u);
    EXPECT_TRUE(log.contains("replay: stopped after frame 4"));
    EXPECT_EQ(replayed.back(), "4: touch 100");
}

TEST_F(SessionPlayerTest, ClockReadOnceMoreIsADivergenceOnThatFrame) {
    std::vector<uint32_t> draws;
    recordSession(draws);
    director().reset();
    SessionPlayer player(readBack(), {});
    LogCapture log;
    std::vector<std::string> heard;
    startScene(heard);
    player.begin(director());
    director().runFrames(6);
    // The replayed game takes a reading the recorded one did not.
    deviceMilliseconds();
    director().runFrames(5);
    player.finish();
    EXPECT_TRUE(player.hasDiverged());
    EXPECT_EQ(player.divergence(), "divergence at frame 6: the game read the device clock more than the 1 times the recording holds");
    EXPECT_TRUE(log.contains("replay: divergence at frame 6"));
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getTotalFrames(), 7u);
}

TEST_F(SessionPlayerTest, RequestsAreClaimedInOrderAndOnTheirFrames) {
    Recording recording;
    recording.frameCount = 4;
    recording.requests = {{Channel::GameApi, "GET", "http://h/a?x=1", "", {}, 0},
                          {Channel::GameApi, "GET", "http://h/b?x=1&y=2", "", {}, 2}};
    AnswerRecord answer;
    answer.completed = true;
    answer.body = "B";
    answer.frame = 3;
    recording.answers[1] = answer;
    struct Case {
        const char* name;
        RequestRecord second;
        int sendOnFrame;
        const char* divergence;  // empty: none
    };
    const std::vector<Case> cases = {
        {"as recorded", {Channel::GameApi, "GET", "http://h/b?x=1&y=2", "", {}, 0}, 2, ""},
        {"another parameter", {Channel::GameApi, "GET", "http://h/b?x=1&y=3", "", {}, 0}, 2,
         "divergence at frame 2: request 1 (GET http://h/b?x=1&y=3) differs from the recording (GET http://h/b?x=1&y=2 on "
         "frame 2): parameter y: recorded \"2\", sent \"3\""},
        {"a frame late", {Channel::GameApi, "GET", "http://h/b?x=1&y=2", "", {}, 0}, 3,
         "divergence at frame 2: the game did not send request 1 (GET http://h/b?x=1&y=2), which the recording sent on frame 2"},
        {"a frame early", {Channel::GameApi, "GET", "http://h/b?x=1&y=2", "", {}, 0}, 1,
         "divergence at frame 1: request 1 (GET http://h/b?x=1&y=2) differs from the recording (GET http://h/b?x=1&y=2 on "
         "frame 2): sent on frame 1, recorded on frame 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();
        SessionPlayer player(recording, {});
        player.begin(director());
        EXPECT_EQ(player.claimRequest({Channel::GameApi, "GET", "http://h/a?x=1", "", {}, 0}), std::optional<uint64_t>(0));
        EXPECT_EQ(player.dueAnswer(0), nullptr);  // never answered in the recording
        std::optional<uint64_t> second;
        const AnswerRecord* taken = nullptr;
        for (int frame = 0; frame < 4 && !director().hasEnded(); ++frame) {
            if (frame == c.sendOnFrame) {
                second = player.claimRequest(c.second);
            }
            if (second && !taken) {
                taken = player.dueAnswer(*second);
                EXPECT_TRUE(!taken || director().getTotalFrames() == 3);
            }
            director().runFrames(1);
        }
        player.finish();
        EXPECT_EQ(player.divergence(), c.divergence);
        if (std::string(c.divergence).empty()) {
            ASSERT_NE(taken, nullptr);
            EXPECT_EQ(taken->body, "B");
        }
    }
}

}  // namespace
}  // namespace engine::testing
