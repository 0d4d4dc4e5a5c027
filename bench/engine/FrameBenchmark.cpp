// One frame of a busy scene: 2,000 nodes (colour boxes under 40 groups), 500 running actions and
// 100 scheduled callbacks, visited into the null renderer. Also counts heap allocations per
// frame, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

namespace {

// Times a synthetic scene and counts the heap allocations its frames make, by replacing the global
// operator new with one that bumps a counter. BM_Frame builds the tree, spreads actions and
// callbacks over the boxes, and runs two frames to settle it. It then reads the counter before and
// after the timed loop. The director is shared, so it is reset at both ends of each call.
std::atomic<long> g_allocations{0};

}  // namespace

// The replacements below pair malloc with free themselves; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Relaxed order is enough, since the count guards no other data; it is atomic because any
    // thread may allocate.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a non-null pointer even for size 0.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

constexpr int kGroups = 40;
constexpr int kBoxesPerGroup = 49;  // with the scene and the groups: 2,001 nodes
constexpr int kActions = 500;
constexpr int kCallbacks = 100;
// Integer division: 40 * 49 / 100 = 19, so the callbacks go to boxes 0, 19, 38 and so on up to
// 1881.
constexpr int kCallbackSpacing = kGroups * kBoxesPerGroup / kCallbacks;

// Cycles through five kinds of action, so the 500 made here are 100 of each. Every one is wrapped
// in RepeatForever, which keeps the load steady however many frames are run.
engine::Action* actionFor(int i) {
    switch (i % 5) {
        case 0: {
            auto* move = engine::MoveBy::create(0.5f, {40.0f, 0.0f});
            return engine::RepeatForever::create(engine::Sequence::create(move, move->reverse()));
        }
        case 1:
            return engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f));
        case 2:
            return engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(0.3f, 60), engine::FadeTo::create(0.3f, 255)));
        case 3:
            return engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.25f, 1.2f), engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.25f, 1.0f)));
        default:
            return engine::RepeatForever::create(engine::Spawn::create(
                engine::OrbitCamera::create(0.4f, 1, 0, 0, 360, 0, 0),
                engine::BezierBy::create(0.4f, {{0, 0}, {10, 20}, {-10, 20}})));
    }
}

void BM_Frame(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::Director& director = engine::Director::shared();
    director.reset();
    engine::NullRenderer renderer;
    director.setRenderer(&renderer);

    engine::Scene* scene = engine::Scene::create();
    long ticks = 0;
    int made = 0;
    for (int g = 0; g < kGroups; ++g) {
        engine::Node* group = engine::Node::create();
        group->setPosition(static_cast<float>(g % 8) * 120.0f, static_cast<float>(g / 8) * 120.0f);
        // Mixed z orders, 0 to 2 here and -1 to 2 for the boxes, so the order of adding is not the
        // drawing order and the children need sorting.
        scene->addChild(group, g % 3);
        for (int b = 0; b < kBoxesPerGroup; ++b, ++made) {
            engine::ColorLayer* box = engine::ColorLayer::create({200, 100, 50, 255}, 12.0f, 12.0f);
            box->setPosition(static_cast<float>(b % 7) * 14.0f, static_cast<float>(b / 7) * 14.0f);
            group->addChild(box, b % 4 - 1);
            // made runs on across the groups, so the actions fill groups 0 to 9 (490 boxes) and
            // the first 10 boxes of group 10.
            if (made < kActions) {
                box->runAction(actionFor(made));
            }
            // The second test caps the count: box 1900 is also a multiple of 19, but 1900 / 19 =
            // 100 is no longer below kCallbacks.
            if (made % kCallbackSpacing == 0 && made / kCallbackSpacing < kCallbacks) {
                box->schedule([&ticks](float) { ++ticks; }, "tick");
            }
        }
    }
    director.runWithScene(scene);
    director.runFrames(2);  // first sort and transforms

    // Read after building and settling, so that set-up allocations stay out of the figure.
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        director.drawFrame(1.0f / 60.0f);
    }
    state.counters["allocations/frame"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(renderer.drawCount());
    // ticks includes the two settling frames, so it is divided by the director's own frame total
    // and not by state.iterations().
    state.counters["callbacks"] = static_cast<double>(ticks) / static_cast<double>(director.getTotalFrames());
    // Must run before return: the director points to the local renderer, and the scheduled
    // callbacks hold a reference to the local ticks.
    director.reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
