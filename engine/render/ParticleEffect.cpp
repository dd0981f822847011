/*
 * Spawns, moves and retires the particles of one effect. While enabled, the effect is registered
 * with ParticleSimulation, whose Simulate calls first age and move the live particles, then drop
 * the expired ones, and then emit new ones. Play, steady emission and cycle restarts all create
 * particles through Emit, which enforces the cap. Settings are read live at each step, so changed
 * colours, sizes or gravity also affect particles already in flight.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {
namespace {

Vector3 RandomUnitVector() {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    const float z = Random::Range(-1.0f, 1.0f);
    const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
    // The radius of the sphere's slice at height z: z = 0.6 gives r = 0.8. The max keeps a
    // rounding error near the poles from giving sqrt a negative input.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

} // namespace

void ParticleEffect::OnEnable() {
    ParticleSimulation::Get().Add(this);
    if (settings.playOnEnable) {
        Play();
    }
}

void ParticleEffect::OnDisable() {
    ParticleSimulation::Get().Remove(this);
    // Both are needed for isPlaying() to turn false, since live particles alone keep it true.
    m_emitting = false;
    Clear();
}

void ParticleEffect::Play() {
    m_emitting = true;
    m_time = 0.0f;
    m_emitDebt = 0.0f;
    Emit(settings.burstCount);
    m_burstOrigin = transform().position();
    m_burstFresh = true;
}

void ParticleEffect::Stop() {
    m_emitting = false;
}

void ParticleEffect::Clear() {
    m_particles.clear();
}

void ParticleEffect::Emit(int count) {
    // Particles beyond the cap are dropped, not postponed: with 495 alive, a cap of 500 and a
    // count of 12, only 5 appear.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < settings.maxParticles; ++i) {
        Spawn();
    }
}

void ParticleEffect::Spawn() {
    const ParticleSettings& s = settings;
    const Transform& t = transform();
    Particle p;
    Vector3 offset, direction;
    if (s.shape == ParticleShape::Cone) {
        // A point on a disc across the cone's axis, heading within coneAngle of the axis.
        const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
        // The square root spreads points evenly by area: a random value of 0.25 gives half the
        // radius, which encloses a quarter of the disc.
        const float r = s.radius * std::sqrt(Random::value());
        offset = {r * std::cos(a), 0.0f, r * std::sin(a)};
        const float tilt = Random::Range(0.0f, s.coneAngle) * Mathf::Deg2Rad;
        const float spin = Random::Range(0.0f, 2.0f * Mathf::PI);
        direction = {std::sin(tilt) * std::cos(spin), std::cos(tilt), std::sin(tilt) * std::sin(spin)};
        offset = t.rotation() * offset;
        direction = t.rotation() * direction;
    } else {
        direction = RandomUnitVector();
        // The cube root does the same for volume: 0.125 gives half the radius, which encloses an
        // eighth of the ball.
        offset = direction * (s.radius * std::cbrt(Random::value()));
    }
    p.position = t.position() + offset;
    const float speed =
        s.speed + (s.speedJitter > 0.0f ? Random::Range(-s.speedJitter, s.speedJitter) : 0.0f);
    p.velocity = direction * speed;
    const float jitter = s.lifetimeJitter > 0.0f ? Random::Range(-s.lifetimeJitter, s.lifetimeJitter) : 0.0f;
    // The floor keeps the division by lifetime in Simulate valid when jitter exceeds the lifetime.
    p.lifetime = std::max(0.01f, s.lifetime + jitter);
    p.color = s.startColor;
    p.size = s.startSize;
    m_particles.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    const ParticleSettings& s = settings;
    if (m_burstFresh) {
        // An effect is often placed just after it is made (and so after its burst): the burst
        // goes where the effect stands when it first moves on.
        m_burstFresh = false;
        const Vector3 moved = transform().position() - m_burstOrigin;
        for (Particle& p : m_particles) {
            // Age zero marks particles not yet stepped, so older ones from before Play stay where
            // they are.
            if (p.age == 0.0f) {
                p.position += moved;
            }
        }
    }
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += s.gravity * dt;
        p.position += p.velocity * dt;
        const float k = Mathf::Clamp01(p.age / p.lifetime);
        p.color = Color::Lerp(s.startColor, s.endColor, k);
        p.size = Mathf::LerpUnclamped(s.startSize, s.endSize, k);
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_emitting) {
        return;
    }
    m_time += dt;
    if (s.emissionRate > 0.0f) {
        // Only the part of dt inside the cycle earns particles, and the fraction carries over. At
        // 10 per second and dt 0.016 each step adds 0.16, so the seventh reaches 1.12: one
        // particle spawns and 0.12 remains.
        m_emitDebt += s.emissionRate * std::min(dt, std::max(0.0f, s.duration - (m_time - dt)));
        const int n = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (m_time >= s.duration) {
        if (s.loop && s.duration > 0.0f) {
            // Keeps the overshoot so cycles don't drift: 1.05 in a one-second cycle becomes 0.05.
            m_time = std::fmod(m_time, s.duration);
            Emit(s.burstCount);
        } else {
            m_emitting = false;
        }
    }
}

} // namespace engine
