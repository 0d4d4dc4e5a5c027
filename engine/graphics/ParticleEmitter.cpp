#include "engine/graphics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/scheduler/TimeTolerance.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Rotation clockwise by `degrees` and uniform scale, about the origin, then moved to `at`.
AffineTransform placement(Vec2 at, float degrees, float scale) {
    const float cosine = std::cos(degrees * kRadiansPerDegree) * scale;
    const float sine = std::sin(degrees * kRadiansPerDegree) * scale;
    return {cosine, -sine, sine, cosine, at.x, at.y};
}

}  // namespace

ParticleEmitter* ParticleEmitter::create(const ParticleSettings& settings, std::vector<SpriteFrame*> frames,
                                         uint64_t seed) {
    return createAutoreleased<ParticleEmitter>(settings, std::move(frames), seed);
}

bool ParticleEmitter::init(const ParticleSettings& settings, std::vector<SpriteFrame*> frames, uint64_t seed) {
    if (!Node::init()) {
        return false;
    }
    std::erase(frames, nullptr);
    if (frames.empty()) {
        log("ParticleEmitter: no frames to draw particles with");
        return false;
    }
    m_settings = settings;
    m_frames.assign(frames.begin(), frames.end());
    m_random = SeededRandom(seed);
    m_particles.reserve(settings.maxParticles);
    scheduleUpdate();
    return true;
}

void ParticleEmitter::update(float dt) {
    for (Particle& particle : m_particles) {
        move(particle, dt);
    }
    std::erase_if(m_particles, [](const Particle& particle) { return reachedTime(particle.age, particle.life); });
    if (m_emitting) {
        emit(dt);
    }
    if (m_removeOnFinish && isFinished() && getParent()) {
        removeFromParent();
    }
}

void ParticleEmitter::emit(float dt) {
    m_emittedFor += dt;
    m_birthsOwed += static_cast<double>(m_settings.rate) * dt;
    while (m_birthsOwed + kTimeTolerance >= 1.0) {
        m_birthsOwed -= 1.0;
        // Beyond the cap a birth is skipped, not postponed: a full shower stays as dense.
        if (m_particles.size() < m_settings.maxParticles) {
            m_particles.push_back(makeParticle());
            ++m_born;
        }
    }
    if (m_settings.emitSeconds >= 0.0f && reachedTime(m_emittedFor, m_settings.emitSeconds)) {
        m_emitting = false;
    }
}

Particle ParticleEmitter::makeParticle() {
    const ParticleSettings& s = m_settings;
    Particle particle;
    particle.position = {m_random.around(s.origin.x, s.originSpread.width),
                         m_random.around(s.origin.y, s.originSpread.height)};
    const float direction = m_random.around(s.direction, s.directionSpread) * kRadiansPerDegree;
    const float speed = m_random.around(s.speed, s.speedSpread);
    particle.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
    particle.life = std::max(0.0f, m_random.around(s.life, s.lifeSpread));
    particle.scale = m_random.around(s.scale, s.scaleSpread);
    particle.spin = m_random.around(s.spin, s.spinSpread);
    particle.rotation = m_random.unit() * 360.0f;
    particle.firstFrame = m_random.unit() * static_cast<float>(m_frames.size());
    return particle;
}

void ParticleEmitter::move(Particle& particle, float dt) const {
    particle.velocity.x += m_settings.gravity.x * dt;
    particle.velocity.y += m_settings.gravity.y * dt;
    particle.position.x += particle.velocity.x * dt;
    particle.position.y += particle.velocity.y * dt;
    particle.rotation += particle.spin * dt;
    particle.age += dt;
}

SpriteFrame* ParticleEmitter::frameOf(const Particle& particle) const {
    const float turned = particle.firstFrame + particle.age * m_settings.framesPerSecond;
    const auto index = static_cast<std::size_t>(std::max(0.0f, turned)) % m_frames.size();
    return m_frames[index].get();
}

uint8_t ParticleEmitter::opacityOf(const Particle& particle) const {
    const float left = particle.life - particle.age;
    const float fade = m_settings.fadeSeconds > 0.0f ? std::clamp(left / m_settings.fadeSeconds, 0.0f, 1.0f) : 1.0f;
    return static_cast<uint8_t>(std::lround(static_cast<float>(getDisplayedOpacity()) * fade));
}

void ParticleEmitter::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B tint = getDisplayedColor();
    for (const Particle& particle : m_particles) {
        const SpriteFrame* frame = frameOf(particle);
        const Size original = frame->originalSize();
        const Size trimmed = frame->rect().size;
        TexturedQuad quad;
        quad.texture = frame->texture();
        quad.source = frame->rect();
        // Centred on the particle; a trimmed frame keeps its place in the original.
        quad.destination = Rect(-original.width / 2 + (original.width - trimmed.width) / 2 + frame->offset().x,
                                -original.height / 2 + (original.height - trimmed.height) / 2 + frame->offset().y,
                                trimmed.width, trimmed.height);
        quad.transform = transform.concat(placement(particle.position, particle.rotation, particle.scale));
        quad.color = {tint.r, tint.g, tint.b, opacityOf(particle)};
        quad.blend = m_blend;
        renderer.drawTexturedQuad(quad);
    }
}

}  // namespace engine
