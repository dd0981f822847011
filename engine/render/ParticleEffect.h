#pragma once
// ParticleEffect — CPU particles described by data: a burst at each start of a cycle plus an
// optional steady emission, each particle living `lifetime` seconds and fading from the start
// to the end colour and size. Simulated on scaled time by ParticleSimulation, headless too;
// renderers read particles() (world space).
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class ParticleShape {
    Sphere, // from a ball of `radius`, outwards in every direction
    Cone,   // from a disc of `radius`, within `coneAngle` of the transform's up
};

struct ParticleSettings {
    int burstCount = 12;         // particles at the start of each cycle
    float emissionRate = 0.0f;   // further particles per second while emitting
    float duration = 1.0f;       // seconds of one cycle
    bool loop = false;           // start a new cycle when one ends
    bool playOnEnable = true;    // set before the effect is enabled (in a build scope or template)
    float lifetime = 1.0f;       // seconds
    float lifetimeJitter = 0.0f; // ± seconds
    float speed = 2.0f;          // units per second
    float speedJitter = 0.0f;    // ± units per second
    Vector3 gravity{0.0f, -4.0f, 0.0f};
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float startSize = 0.3f; // world units across
    float endSize = 0.1f;
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.1f;
    float coneAngle = 25.0f; // degrees
    int maxParticles = 500;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    Color color;
    float size = 0.0f;
};

class ParticleEffect : public Component {
public:
    ParticleSettings settings;

    // Starts a new cycle (a fresh burst); particles already alive stay. If the effect moves before
    // the next step (placed right after it was made), the burst moves with it.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every particle.
    void Clear();
    // Emitting, or some particle still alive.
    bool isPlaying() const { return m_emitting || !m_particles.empty(); }
    bool isEmitting() const { return m_emitting; }
    // Seconds into the current cycle.
    float time() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }

    // Advances by dt seconds; ParticleSimulation calls this every frame with scaled time.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    void Spawn();

    std::vector<Particle> m_particles;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    bool m_emitting = false;
    // Where the last burst was emitted, until the first step after it.
    Vector3 m_burstOrigin;
    bool m_burstFresh = false;
};

} // namespace engine
