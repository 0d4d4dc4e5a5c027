// The particle emitter on fixed 1/60 s steps: births at its rate and within its cap, motion
// under gravity, deaths at the end of life, the fade, turning through frames, the same particles
// for the same seed, and the particles drawn where they are.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsFixtures.h"
#include "engine/director/Director.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace testing_graphics;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class ParticleEmitterTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_director.reset();
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeAllTextures();
    }

    SpriteFrame* frame(const std::string& name, Color4B colour, int size = 4) {
        m_folder.write(name, encodePng(Picture(size, size, colour)));
        return SpriteFrame::create(TextureCache::shared().addImage(name));
    }

    ParticleEmitter* emitter(const ParticleSettings& settings, uint64_t seed = 7) {
        return ParticleEmitter::create(settings, {frame("red.png", kRed)}, seed);
    }

    static void step(ParticleEmitter* emitter, int frames) {
        for (int i = 0; i < frames; ++i) {
            emitter->update(kStep);
        }
    }

    Director m_director;
    ScratchFolder m_folder;
};

// Everything drawn from the generator varies; the cases below pin one property at a time.
ParticleSettings varied() {
    ParticleSettings s;
    s.rate = 90;
    s.originSpread = {50, 10};
    s.direction = 270;
    s.directionSpread = 30;
    s.speed = 120;
    s.speedSpread = 60;
    s.gravity = {0, -400};
    s.life = 1.5f;
    s.lifeSpread = 0.5f;
    s.scale = 1;
    s.scaleSpread = 0.4f;
    s.spin = 90;
    s.spinSpread = 180;
    return s;
}

}  // namespace

TEST_F(ParticleEmitterTest, BirthsFollowTheRateForTheEmissionTimeAndNeverPassTheCap) {
    struct Case {
        float rate;
        float emitSeconds;
        std::size_t cap;
        int frames;
        std::size_t born;
        bool emitting;
    };
    const Case cases[] = {
        {30, -1, 500, 60, 30, true},   // half a birth a frame
        {30, -1, 500, 1, 0, true},     // the first birth is owed after two frames
        {45, 1.0f, 500, 120, 45, false},  // stops after its second; 0.75 a frame
        {600, -1, 25, 10, 25, true},   // ten a frame, held to the cap while all live
        {0, 0.5f, 500, 31, 0, false},
    };
    for (const Case& c : cases) {
        ParticleSettings s;
        s.rate = c.rate;
        s.emitSeconds = c.emitSeconds;
        s.maxParticles = c.cap;
        s.life = 10;
        ParticleEmitter* e = emitter(s);
        ASSERT_TRUE(e);
        step(e, c.frames);
        EXPECT_EQ(e->bornCount(), c.born) << "rate " << c.rate << " frames " << c.frames;
        EXPECT_EQ(e->particles().size(), c.born) << "rate " << c.rate;
        EXPECT_LE(e->particles().size(), c.cap);
        EXPECT_EQ(e->isEmitting(), c.emitting) << "rate " << c.rate;
    }
}

TEST_F(ParticleEmitterTest, AParticleFallsUnderGravityTurnsAndDiesAtTheEndOfItsLife) {
    ParticleSettings s;
    s.rate = 60;  // one a frame
    s.emitSeconds = 1.0f / 60.0f;
    s.origin = {10, 200};
    s.direction = 0;
    s.speed = 60;
    s.gravity = {0, -120};
    s.life = 0.5f;
    s.spin = 180;
    ParticleEmitter* e = emitter(s);
    step(e, 1);
    ASSERT_EQ(e->particles().size(), 1u);
    const Particle born = e->particles().front();
    EXPECT_EQ(born.position, Vec2(10, 200));
    EXPECT_FLOAT_EQ(born.velocity.x, 60);
    EXPECT_NEAR(born.velocity.y, 0, 1e-4);

    step(e, 15);  // a quarter of a second
    const Particle& moving = e->particles().front();
    EXPECT_NEAR(moving.position.x, 10 + 60 * 0.25f, 1e-3);
    // Velocity first, then position: the fall after n steps is g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(moving.position.y, 200 - 120 * kStep * kStep * 15 * 16 / 2, 1e-3);
    EXPECT_NEAR(moving.velocity.y, -120 * 0.25f, 1e-3);
    EXPECT_NEAR(moving.rotation - born.rotation, 180 * 0.25f, 1e-3);

    step(e, 14);
    EXPECT_EQ(e->particles().size(), 1u) << "one frame short of half a second";
    step(e, 1);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_TRUE(e->isFinished());
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameParticlesFrameForFrameAndAnotherSeedOthers) {
    ParticleEmitter* first = emitter(varied(), 2024);
    ParticleEmitter* again = emitter(varied(), 2024);
    ParticleEmitter* other = emitter(varied(), 2025);
    for (int frame = 1; frame <= 90; ++frame) {
        first->update(kStep);
        again->update(kStep);
        other->update(kStep);
        ASSERT_EQ(first->particles(), again->particles()) << "frame " << frame;
    }
    EXPECT_EQ(first->bornCount(), other->bornCount()) << "births follow the rate, not the seed";
    EXPECT_NE(first->particles(), other->particles());

    // Every drawn value stays within its spread.
    const ParticleSettings s = varied();
    for (const Particle& p : first->particles()) {
        EXPECT_LE(std::abs(p.scale - s.scale), s.scaleSpread + 1e-4f);
        EXPECT_LE(std::abs(p.spin - s.spin), s.spinSpread + 1e-3f);
        EXPECT_LE(std::abs(p.life - s.life), s.lifeSpread + 1e-4f);
    }
}

TEST_F(ParticleEmitterTest, ParticlesFadeOverTheirLastSecondsAndTurnThroughTheFrames) {
    ParticleSettings s;
    s.rate = 60;
    s.emitSeconds = kStep;
    s.life = 1.0f;
    s.speed = 0;
    s.fadeSeconds = 0.5f;
    s.framesPerSecond = 10;
    SpriteFrame* red = frame("red.png", kRed);
    SpriteFrame* blue = frame("blue.png", kBlue);
    ParticleEmitter* e = ParticleEmitter::create(s, {red, blue}, 3);
    step(e, 1);
    const Particle& p = e->particles().front();
    const SpriteFrame* shown = e->frameOf(p);
    step(e, 6);  // a tenth of a second on: the next frame
    EXPECT_NE(e->frameOf(p), shown);
    step(e, 6);
    EXPECT_EQ(e->frameOf(p), shown);

    OffscreenRenderer renderer(40, 40);
    e->setPosition(20, 20);
    const auto drawnRed = [&] {
        renderer.beginFrame();
        e->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        const Color4B c = renderer.pixelAt(20, 20);
        return static_cast<int>(std::max(c.r, c.b));
    };
    step(e, 12);  // 0.4 s: before the fade
    ASSERT_EQ(e->particles().size(), 1u);
    EXPECT_GE(drawnRed(), 250);
    step(e, 30);  // 0.9 s: a fifth of its fade left
    EXPECT_NEAR(drawnRed(), 255 * 0.2, 8);
}

TEST_F(ParticleEmitterTest, ParticlesAreDrawnWhereTheyAreScaledAndTintedInTheEmittersSpace) {
    ParticleSettings s;
    s.rate = 60;
    s.emitSeconds = kStep;
    s.origin = {10, 5};
    s.speed = 0;
    s.scale = 2;
    s.life = 5;
    ParticleEmitter* e = ParticleEmitter::create(s, {frame("white.png", {255, 255, 255, 255}, 4)}, 11);
    e->setPosition(20, 30);
    e->setColor({0, 0, 255});
    step(e, 1);
    OffscreenRenderer renderer(60, 60);
    renderer.beginFrame();
    e->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    // A 4-point square doubled, turned by its random rotation, centred on (30, 35).
    EXPECT_EQ(renderer.pixelAt(30, 35), kBlue);
    EXPECT_EQ(renderer.pixelAt(40, 35), kBlack);
    EXPECT_EQ(renderer.pixelAt(30, 45), kBlack);
}

TEST_F(ParticleEmitterTest, InARunningSceneItMovesWithTheFramesAndLeavesWhenFinished) {
    Scene* scene = Scene::create();
    m_director.runWithScene(scene);
    ParticleSettings s;
    s.rate = 60;
    s.emitSeconds = 0.25f;
    s.life = 0.5f;
    ParticleEmitter* e = emitter(s);
    e->setRemoveOnFinish(true);
    scene->addChild(e);
    m_director.runFrames(10);
    EXPECT_EQ(e->bornCount(), 10u);
    m_director.runFrames(50);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "every particle died by 0.75 s, so the emitter left";
}

TEST_F(ParticleEmitterTest, WithoutFramesThereIsNoEmitter) {
    EXPECT_EQ(ParticleEmitter::create(ParticleSettings{}, {}, 1), nullptr);
    EXPECT_EQ(ParticleEmitter::create(ParticleSettings{}, {nullptr}, 1), nullptr);
}
