// What recording a session costs a frame, on the real director and a real file: a frame in
// which nothing enters the game (written in runs when frames come faster than a millisecond),
// one in which a key does (a chunk written for that frame alone), and a clock reading.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/session/SessionRecorder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string recordingPath() {
    return (std::filesystem::temp_directory_path() / ("lanterna-bench-" + std::to_string(::getpid()) + ".rec")).string();
}

// `recorded`: with the recorder at the seams; `keyEveryFrame`: a key enters on every frame.
void runFrames(benchmark::State& state, bool recorded, bool keyEveryFrame) {
    engine::setLogToStderr(false);
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.runWithScene(engine::Scene::create());
    engine::session::SessionRecorder recorder;
    if (recorded) {
        engine::session::SessionStart start;
        start.startedAt = engine::systemMilliseconds();
        recorder.begin(recordingPath(), start, director);
    }
    for (auto _ : state) {
        if (keyEveryFrame) {
            director.getContext().keypadDispatcher().queueKey(23);
        }
        director.drawFrame(kFrame);
    }
    recorder.finish();
    std::filesystem::remove(recordingPath());
    director.reset();
}

void BM_EmptyFrame(benchmark::State& state) { runFrames(state, false, false); }
BENCHMARK(BM_EmptyFrame);
void BM_EmptyFrameRecorded(benchmark::State& state) { runFrames(state, true, false); }
BENCHMARK(BM_EmptyFrameRecorded);
void BM_FrameWithKey(benchmark::State& state) { runFrames(state, false, true); }
BENCHMARK(BM_FrameWithKey);
void BM_FrameWithKeyRecorded(benchmark::State& state) { runFrames(state, true, true); }
BENCHMARK(BM_FrameWithKeyRecorded);

void BM_ClockReadingRecorded(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::Director& director = engine::Director::shared();
    engine::session::SessionRecorder recorder;
    engine::session::SessionStart start;
    start.startedAt = engine::systemMilliseconds();
    recorder.begin(recordingPath(), start, director);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::deviceMilliseconds());
    }
    recorder.finish();
    std::filesystem::remove(recordingPath());
}
BENCHMARK(BM_ClockReadingRecorded);

}  // namespace

BENCHMARK_MAIN();
