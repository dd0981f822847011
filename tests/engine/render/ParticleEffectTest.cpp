/*
 * Drives particle effects through fixed world steps and compares them with values worked out by
 * hand. The fixture makes an effect whose settings are complete before it starts, and the tests
 * then step the world and read the live particles. They cover the life of a burst, motion and
 * fading, moving the emitter, time scale, looping and removal from the simulation. World, random
 * seed and time scale are global, so the fixture sets or restores them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {
namespace {

// Seconds per world step, so step counts read as tenths of a second.
constexpr float kDt = 0.1f;

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // A fixed seed makes the random spawn values repeat from run to run.
        Random::InitState(7);
    }
    void TearDown() override {
        // Restored here so that a scale of zero cannot leak into the next test, even when an
        // ASSERT ends one early.
        Time::SetTimeScale(1.0f);
        World::Reset();
    }

    // Settings are filled before the effect is enabled, as a template would have them.
    ParticleEffect* Make(const ParticleSettings& s, Vector3 at = {}) {
        // Holds back enabling until Make returns, so the first burst already uses s and the
        // position.
        World::BuildScope scope;
        GameObject* go = GameObject::Create("Fx");
        go->transform().SetPosition(at);
        auto* fx = go->AddComponent<ParticleEffect>();
        fx->settings = s;
        return fx;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            World::Get().Step(kDt);
        }
    }
};

TEST_F(ParticleEffectTest, BurstLivesItsLifetimeThenThePlayEnds) {
    ParticleSettings s;
    s.burstCount = 10;
    s.duration = 0.5f;
    s.lifetime = 1.0f;
    ParticleEffect* fx = Make(s);
    EXPECT_EQ(fx->particles().size(), 10u);
    EXPECT_TRUE(fx->isPlaying());
    Steps(5); // 0.5 s: emission over, particles still alive
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->particles().size(), 10u);
    // The checks at 0.9 s and 1.1 s keep clear of 1.0 s, where summed float steps could fall on
    // either side.
    Steps(4); // 0.9 s
    EXPECT_EQ(fx->particles().size(), 10u);
    Steps(2); // 1.1 s
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleEffectTest, ParticlesFollowVelocityGravityAndFadeBetweenColours) {
    ParticleSettings s;
    s.burstCount = 3;
    s.shape = ParticleShape::Cone;
    s.coneAngle = 0.0f; // straight up
    s.radius = 0.0f;
    s.speed = 5.0f;
    s.gravity = {0, -10, 0};
    s.lifetime = 2.0f;
    s.startColor = Color(1, 0, 0, 1);
    s.endColor = Color(0, 0, 1, 0);
    s.startSize = 1.0f;
    s.endSize = 0.0f;
    ParticleEffect* fx = Make(s, {1, 2, 3});
    // Moving by the new velocity gives y = 3.0 after five steps; moving by the old one would give
    // 3.5.
    Steps(5); // t = 0.5 with semi-implicit Euler steps of 0.1
    for (const Particle& p : fx->particles()) {
        // v_n = 5 - 10 * 0.1 n; y = 2 + sum of v_1..v_5 * 0.1 = 2 + (4+3+2+1+0) * 0.1.
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.position.y, 3.0f, 1e-4f);
        EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
        EXPECT_NEAR(p.position.z, 3.0f, 1e-5f);
        // Age 0.5 of 2 seconds is a quarter of the life, so red and size fall to 0.75 and blue
        // rises to 0.25.
        EXPECT_NEAR(p.color.r, 0.75f, 1e-4f);
        EXPECT_NEAR(p.color.b, 0.25f, 1e-4f);
        EXPECT_NEAR(p.size, 0.75f, 1e-4f);
    }
}

TEST_F(ParticleEffectTest, ABurstFollowsAnEffectPlacedAfterItWasMade) {
    ParticleSettings s;
    s.burstCount = 6;
    s.speed = 0.0f;
    s.radius = 0.2f;
    s.gravity = {};
    s.lifetime = 1.0f;
    ParticleEffect* fx = Make(s);
    // The burst already exists at the origin, so the first step has to carry it along to the new
    // place.
    fx->transform().SetPosition({10, 0, -4}); // the way the pen places its effects
    Steps(1);
    ASSERT_EQ(fx->particles().size(), 6u);
    for (const Particle& p : fx->particles()) {
        EXPECT_LE((p.position - Vector3(10, 0, -4)).Magnitude(), 0.2f + 1e-4f);
    }
    // Once the burst is under way, moving the emitter leaves its particles where they are.
    fx->transform().SetPosition({0, 0, 0});
    Steps(1);
    for (const Particle& p : fx->particles()) {
        // Particles left behind have x of about 9.8 or more; any that followed would be near 0.
        EXPECT_GT(p.position.x, 9.0f);
    }
}

TEST_F(ParticleEffectTest, TimeScaleZeroFreezesAndStopLetsParticlesFinish) {
    ParticleSettings s;
    s.burstCount = 4;
    s.emissionRate = 10.0f;
    s.duration = 5.0f;
    s.lifetime = 0.45f;
    ParticleEffect* fx = Make(s);
    Time::SetTimeScale(0.0f);
    // Two unscaled seconds, far beyond the lifetime of 0.45 s, yet nothing may age or be emitted.
    Steps(20);
    EXPECT_EQ(fx->particles().size(), 4u);
    EXPECT_FLOAT_EQ(fx->particles().front().age, 0.0f);
    Time::SetTimeScale(1.0f);
    Steps(10); // 1 s at 10 per second, each living 0.45 s: the last four or five remain
    EXPECT_GE(fx->particles().size(), 4u);
    EXPECT_LE(fx->particles().size(), 5u);
    fx->Stop();
    EXPECT_TRUE(fx->isPlaying());
    Steps(5);
    EXPECT_FALSE(fx->isPlaying());
    // Starts a new play with its burst at once, without waiting for a step.
    fx->Play();
    EXPECT_EQ(fx->particles().size(), 4u);
    fx->Clear();
    EXPECT_TRUE(fx->particles().empty());
}

TEST_F(ParticleEffectTest, LoopingReburstsAndDisablingRemovesTheEffect) {
    ParticleSettings s;
    s.burstCount = 5;
    s.duration = 0.3f;
    s.loop = true;
    s.lifetime = 0.25f;
    ParticleEffect* fx = Make(s);
    // Exactly five shows that the old burst is gone, as both together would make ten.
    Steps(3); // the first burst has died; a new cycle burst at 0.3 s
    EXPECT_EQ(fx->particles().size(), 5u);
    EXPECT_TRUE(fx->isEmitting());
    s.maxParticles = 3;
    ParticleEffect* capped = Make(s);
    EXPECT_EQ(capped->particles().size(), 3u);
    const std::size_t before = ParticleSimulation::Get().Count();
    // Disabling takes the effect out of the simulation at once and drops its particles.
    fx->gameObject().SetActive(false);
    EXPECT_EQ(ParticleSimulation::Get().Count(), before - 1);
    EXPECT_TRUE(fx->particles().empty());
    Destroy(&capped->gameObject());
    // The destroyed effect is counted out only after a step, so removal may wait until then.
    Steps(1);
    EXPECT_EQ(ParticleSimulation::Get().Count(), before - 2);
}

} // namespace
} // namespace engine
