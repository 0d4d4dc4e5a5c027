// The session recording file: what is written reads back the same, a file cut at any byte
// reads to its last whole frame (or fails when its start is cut), and damage or a foreign
// file fails with a message saying what is wrong, never a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/session/RecordingFormat.h"
#include "engine/session/RecordingReader.h"
#include "engine/session/RecordingWriter.h"

namespace {

using namespace engine::session;

class SessionRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = (std::filesystem::temp_directory_path() / ("lanterna-session-" + std::to_string(::getpid()) + ".rec")).string();
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    static SessionStart sampleStart() {
        SessionStart start;
        start.buildVersion = "3.7.6 (376)";
        start.startedAt = 1799000000000;
        start.randomSeed = 0x0123456789abcdefull;
        start.frameSize = {1280.0f, 720.0f};
        start.settings = {{"account_url", "http://127.0.0.1:8377/"}, {"device_id", "abc"}};
        start.files = {{"settings.json", "{\"userData\":\"x\"}"}, {"device_id", std::string("a\0b", 3)}};
        return start;
    }

    // Frame 0: a request sent at launch and a clock reading; frames 1-3 empty; frame 4: keys,
    // a touch, the pointer's move, a resize, the answer and a second request; frame 5: that one
    // fails and the pointer leaves the window.
    void writeSample(bool close = true) {
        RecordingWriter writer;
        ASSERT_TRUE(writer.open(m_path, sampleStart()));
        writer.addRequest({Channel::GameApi, "GET", "http://h/player/create?uid=abc", "", {"X-A: 1"}, 0});
        writer.addClock(1799000000100);
        writer.endFrame();
        for (int i = 0; i < 3; ++i) {
            writer.endFrame();
        }
        writer.addKey(23);
        writer.addKey(-5);
        writer.addTouch({1, 10.5f, 20.25f});
        writer.addHover({.gone = false, .x = 30.5f, .y = 40.75f});
        writer.addResize({800.0f, 600.0f});
        writer.addClock(1799000000050);
        AnswerRecord answer;
        answer.completed = true;
        answer.status = 200;
        answer.headers = {"HTTP/1.1 200 OK\r\n"};
        answer.body = std::string("{\"status\":\"ok\"}\0tail", 20);
        writer.addAnswer(0, answer);
        writer.addRequest({Channel::Picture, "GET", "http://h/a.png", "", {}, 0});
        writer.endFrame();
        AnswerRecord failed;
        failed.cutShort = true;
        failed.errorCode = 7;
        failed.error = "Couldn't connect to server";
        writer.addAnswer(1, failed);
        writer.addHover({.gone = true});
        writer.endFrame();
        if (close) {
            writer.close(6);
        }
    }

    std::string fileBytes() const {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string m_path;
};

TEST_F(SessionRecordingTest, WrittenSessionReadsBackTheSame) {
    writeSample();
    std::string error;
    const auto recording = readRecording(m_path, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_TRUE(recording->endedCleanly);
    EXPECT_TRUE(recording->cutNote.empty());

    const SessionStart& start = recording->start;
    EXPECT_EQ(start.buildVersion, "3.7.6 (376)");
    EXPECT_EQ(start.startedAt, 1799000000000);
    EXPECT_EQ(start.randomSeed, 0x0123456789abcdefull);
    EXPECT_EQ(start.frameSize, (FrameSize{1280.0f, 720.0f}));
    EXPECT_EQ(start.settings, sampleStart().settings);
    EXPECT_EQ(start.files, sampleStart().files);

    EXPECT_EQ(recording->frameCount, 6u);
    ASSERT_EQ(recording->frames.size(), 3u);  // frames 0, 4 and 5 held something
    EXPECT_EQ(recording->frames.at(0).clockReadings, (std::vector<int64_t>{1799000000100}));
    const FrameRecord& busy = recording->frames.at(4);
    EXPECT_EQ(busy.keys, (std::vector<int32_t>{23, -5}));
    ASSERT_EQ(busy.touches.size(), 1u);
    EXPECT_EQ(busy.touches[0].phase, 1);
    EXPECT_EQ(busy.touches[0].x, 10.5f);
    EXPECT_EQ(busy.touches[0].y, 20.25f);
    ASSERT_TRUE(busy.hover);
    EXPECT_FALSE(busy.hover->gone);
    EXPECT_EQ(busy.hover->x, 30.5f);
    EXPECT_EQ(busy.hover->y, 40.75f);
    ASSERT_TRUE(recording->frames.at(5).hover);
    EXPECT_TRUE(recording->frames.at(5).hover->gone);
    EXPECT_FALSE(recording->frames.at(0).hover);
    EXPECT_TRUE(busy.resized);
    EXPECT_EQ(busy.size, (FrameSize{800.0f, 600.0f}));
    // A clock that went back reads back too.
    EXPECT_EQ(busy.clockReadings, (std::vector<int64_t>{1799000000050}));

    ASSERT_EQ(recording->requests.size(), 2u);
    EXPECT_EQ(recording->requests[0].url, "http://h/player/create?uid=abc");
    EXPECT_EQ(recording->requests[0].headers, (std::vector<std::string>{"X-A: 1"}));
    EXPECT_EQ(recording->requests[0].frame, 0u);
    EXPECT_EQ(recording->requests[1].channel, Channel::Picture);
    EXPECT_EQ(recording->requests[1].frame, 4u);

    ASSERT_EQ(recording->answers.size(), 2u);
    const AnswerRecord& answer = recording->answers.at(0);
    EXPECT_TRUE(answer.completed);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, std::string("{\"status\":\"ok\"}\0tail", 20));
    EXPECT_EQ(answer.frame, 4u);
    const AnswerRecord& failed = recording->answers.at(1);
    EXPECT_FALSE(failed.completed);
    EXPECT_TRUE(failed.cutShort);
    EXPECT_EQ(failed.errorCode, 7);
    EXPECT_EQ(failed.error, "Couldn't connect to server");
    EXPECT_EQ(failed.frame, 5u);
    EXPECT_GT(failed.order, answer.order);
}

TEST_F(SessionRecordingTest, FileCutAtAnyByteReadsToItsLastWholeFrame) {
    writeSample(false);
    const std::string whole = fileBytes();
    std::string error;
    const auto full = parseRecording(whole, error);
    ASSERT_TRUE(full) << error;
    ASSERT_EQ(full->frameCount, 6u);
    uint64_t previousFrames = 0;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        const auto cut = parseRecording(std::string_view(whole).substr(0, length), error);
        if (!cut) {
            // Only a cut inside the header or the session start leaves nothing to replay.
            EXPECT_TRUE(error.find("cut off") != std::string::npos || error.find("not a lanterna") != std::string::npos) << error;
            EXPECT_EQ(previousFrames, 0u);
            continue;
        }
        EXPECT_FALSE(cut->endedCleanly);
        EXPECT_FALSE(cut->cutNote.empty());
        // Never a frame that was not whole, never one lost that was.
        EXPECT_LE(cut->frameCount, full->frameCount);
        EXPECT_GE(cut->frameCount, previousFrames);
        previousFrames = cut->frameCount;
        for (const auto& [index, answer] : cut->answers) {
            EXPECT_LT(answer.frame, cut->frameCount);
        }
    }
    EXPECT_EQ(previousFrames, 6u);
}

TEST_F(SessionRecordingTest, DamagedOrForeignFilesFailWithAMessage) {
    writeSample();
    const std::string good = fileBytes();
    // Where the first frame chunk starts: after the header and the session start.
    const std::size_t startLength = static_cast<uint8_t>(good[13]) | static_cast<uint8_t>(good[14]) << 8 |
                                    static_cast<uint8_t>(good[15]) << 16 | static_cast<std::size_t>(static_cast<uint8_t>(good[16])) << 24;
    const std::size_t firstFrame = 12 + 1 + 4 + startLength + 4;
    ASSERT_EQ(good[firstFrame], 'F');
    const auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"empty file", "", "not a lanterna session recording"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a lanterna session recording"},
        {"a text", "LNTR is not enough", "not a lanterna session recording"},
        {"later version", std::string("LNTRSESS\x02\0\0\0", 12), "format version 2, this build reads version 1"},
        {"header cut", "LNTRSESS\x01", "cut off inside its header"},
        {"no session start", std::string("LNTRSESS\x01\0\0\0.", 13), "does not begin with its session start"},
        {"start checksum", flipped(20), "fails its checksum"},
        {"frame checksum", flipped(firstFrame + 7), "fails its checksum in frame 0"},
        {"unknown chunk", flipped(firstFrame), "unknown chunk kind"},
        {"huge chunk", good.substr(0, firstFrame) + std::string("F\xff\xff\xff\x7f", 5) + std::string(64, 'x'),
         "a chunk of 2147483647 bytes"},
        {"data after the end", good + ".", "data after its end"},
        {"second start", good.substr(0, firstFrame) + good.substr(12, firstFrame - 12), "a second session start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(parseRecording(c.bytes, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(SessionRecordingTest, EventsThatCannotBeTrueAreDamage) {
    struct Case {
        const char* name;
        void (*write)(RecordingWriter&);
        const char* message;
    };
    const std::vector<Case> cases = {
        {"answer to no request", [](RecordingWriter& w) { w.addAnswer(3, {}); }, "an answer to request 3, which was never sent"},
        {"second answer",
         [](RecordingWriter& w) {
             w.addRequest({});
             w.addAnswer(0, {});
             w.addAnswer(0, {});
         },
         "a second answer to request 0"},
        {"unknown touch phase", [](RecordingWriter& w) { w.addTouch({7, 0, 0}); }, "a touch of unknown phase 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RecordingWriter writer;
            ASSERT_TRUE(writer.open(m_path, sampleStart()));
            c.write(writer);
            writer.endFrame();
        }
        std::string error;
        EXPECT_FALSE(readRecording(m_path, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(m_path), std::string::npos) << error;
    }
}

TEST_F(SessionRecordingTest, MissingFileAndUnwritablePlaceAreTold) {
    std::string error;
    EXPECT_FALSE(readRecording(m_path + ".absent", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    RecordingWriter writer;
    EXPECT_FALSE(writer.open("/proc/no-such-folder/session.rec", sampleStart()));
    EXPECT_FALSE(writer.isOpen());
}

TEST_F(SessionRecordingTest, RecordingIsReadableByItsOwnerOnly) {
    writeSample();
    const auto permissions = std::filesystem::status(m_path).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
}

}  // namespace
