// A node that emits and moves many small pictures at once: coin showers, sparks, confetti. Each
// particle is born in the emission box with a speed, direction, spin, scale and life drawn from a
// seeded generator, falls under gravity, turns through the given frames and fades at the end of
// its life. It advances with the scheduler's fixed steps, so one seed and one run of frames always
// give the same particles. Uses the scheduler (through Node) and the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/SeededRandom.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Each "spread" is the most a value may differ from its centre, either way.
struct ParticleSettings {
    float rate = 30.0f;          // births per second while emitting
    float emitSeconds = -1.0f;   // how long births go on; below 0 for as long as the node lives
    std::size_t maxParticles = 200;
    Vec2 origin;                 // centre of the emission box, node coordinates
    Size originSpread;           // half the box's width and height
    float direction = 90.0f;     // degrees counter-clockwise from +x: 90 is up, 270 down
    float directionSpread = 0.0f;
    float speed = 100.0f;        // points per second
    float speedSpread = 0.0f;
    Vec2 gravity;                // points per second squared
    float life = 1.0f;           // seconds
    float lifeSpread = 0.0f;
    float scale = 1.0f;
    float scaleSpread = 0.0f;
    float spin = 0.0f;           // degrees per second, clockwise
    float spinSpread = 0.0f;
    float fadeSeconds = 0.0f;    // fades out over the last seconds of its life
    float framesPerSecond = 0.0f;  // how fast a particle turns through the frames
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float rotation = 0.0f;
    float spin = 0.0f;
    float scale = 1.0f;
    float age = 0.0f;
    float life = 1.0f;
    float firstFrame = 0.0f;  // where in the frames it starts, so particles do not turn in step

    bool operator==(const Particle&) const = default;
};

class ParticleEmitter : public Node {
public:
    // Null, with a log line, without frames.
    static ParticleEmitter* create(const ParticleSettings& settings, std::vector<SpriteFrame*> frames, uint64_t seed);
    bool init(const ParticleSettings& settings, std::vector<SpriteFrame*> frames, uint64_t seed);

    // Births, moves and deaths of one step; the scheduler calls it every frame.
    void update(float dt) override;
    void stopEmitting() { m_emitting = false; }
    bool isEmitting() const { return m_emitting; }
    // Done emitting and every particle gone.
    bool isFinished() const { return !m_emitting && m_particles.empty(); }
    // Leaves its parent once finished.
    void setRemoveOnFinish(bool remove) { m_removeOnFinish = remove; }

    const std::vector<Particle>& particles() const { return m_particles; }
    std::size_t bornCount() const { return m_born; }
    // The frame a particle shows now.
    SpriteFrame* frameOf(const Particle& particle) const;

    void setBlendFunc(BlendMode blend) { m_blend = blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void emit(float dt);
    Particle makeParticle();
    void move(Particle& particle, float dt) const;
    uint8_t opacityOf(const Particle& particle) const;

    ParticleSettings m_settings;
    std::vector<RefPtr<SpriteFrame>> m_frames;
    SeededRandom m_random;
    std::vector<Particle> m_particles;
    // Births owed but not yet made: rate times time is rarely whole.
    double m_birthsOwed = 0.0;
    double m_emittedFor = 0.0;
    std::size_t m_born = 0;
    bool m_emitting = true;
    bool m_removeOnFinish = false;
    BlendMode m_blend = BlendMode::Normal;
};

}  // namespace engine
