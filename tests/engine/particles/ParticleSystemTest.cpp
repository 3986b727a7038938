/*
 * Checks a particle system's emission, lifetimes, motion, shapes and over-life curves by running
 * it for a known time and comparing the live particles with hand-worked values. MakeSystem
 * supplies a silent, motionless emitter, except where the start-up defaults are themselves under
 * test, and each test then sets the features it measures. Time moves through Frames, which steps
 * the engine at 60 frames per second, or through Simulate, which advances one system by a chosen
 * step.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class ParticleSystemTest : public rftest::EngineFixture {
protected:
    // A still, gravity-free emitter that only does what each test switches on.
    ParticleSystem* MakeSystem(Transform* parent = nullptr) {
        GameObject* go = Make("Particles", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        // A freshly added system is already playing, so it is stopped first; otherwise default
        // emission could add to the counts.
        ps->Stop(true);
        ps->rateOverTime = 0.0f;
        ps->startSpeed = 0.0f;
        // Longer than any run here, so unless a test shortens it, no particle expires and the
        // count equals the number emitted.
        ps->startLifetime = 100.0f;
        ps->maxParticles = 100000;
        ps->shape = ParticleShape::Point;
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstLivesExactlyItsLifetime) {
    ParticleSystem* ps = MakeSystem();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = 1.0f;
    ps->bursts = {{0.0f, 30}};
    ps->Play();
    // 59 frames are 0.983 s, just short of the 1 s lifetime; two more reach 1.017 s. Remaining
    // particles keep the system playing after emission has ended.
    Frames(59);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());  // the one-shot cycle ended at 0.5 s
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, RandomLifetimesStayInTheirRange) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = {0.5f, 1.0f};
    ps->Emit(200);
    Frames(29);  // 0.483 s: nobody is due yet
    EXPECT_EQ(ps->particleCount(), 200);
    // 39 frames are 0.65 s, inside the lifetime range. The split is random, hence bounds rather
    // than an exact count.
    Frames(10);
    const int midway = ps->particleCount();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 200);
    Frames(22);  // 1.017 s
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ContinuousRateEmitsRateTimesTime) {
    struct Case {
        float rate, duration;
        bool looping;
        int frames;
        float frameDt;
    };
    // Across cycle wraps, and with one long frame instead of many short ones.
    for (const Case c : {Case{50, 10, true, 120, 1 / 60.f}, Case{50, 0.7f, true, 120, 1 / 60.f},
                         Case{33, 0.25f, true, 1, 2.0f}, Case{40, 1.5f, false, 180, 1 / 60.f}}) {
        ParticleSystem* ps = MakeSystem();
        ps->rateOverTime = c.rate;
        ps->duration = c.duration;
        ps->looping = c.looping;
        ps->Play();
        for (int i = 0; i < c.frames; ++i) ps->Simulate(c.frameDt);
        // A one-shot system stops emitting at its duration: 40 per second for 1.5 s gives 60,
        // although 180 frames last 3 s. Looping cases emit throughout, so the single 2 s step at
        // rate 33 gives 66 across eight cycles.
        const float seconds = c.looping ? c.frames * c.frameDt : std::min(c.duration, c.frames * c.frameDt);
        EXPECT_NEAR(ps->particleCount(), c.rate * seconds, 1.0) << "rate " << c.rate << " duration " << c.duration;
    }
}

TEST_F(ParticleSystemTest, BurstsRepeatEveryLoopingCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->duration = 1.0f;
    ps->bursts = {{0.0f, 5}, {0.5f, 2}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    // 31 frames are 0.517 s, just past the second burst: 5 + 2 = 7.
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 7);
    Frames(30);  // 1.033 s: the second cycle's first burst
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, GravityModifierPullsAlongWorldGravity) {
    ParticleSystem* ps = MakeSystem();
    ps->shape = ParticleShape::Point;
    ps->gravityModifier = 2.0f;
    ps->Emit(1);
    Frames(60);
    const Particle& p = ps->LiveParticles().at(0);
    // y = ½ · (2 · -9.81) · 1², exact for any frame length.
    EXPECT_NEAR(p.position.y, -9.81f, 1e-3);
    EXPECT_NEAR(p.velocity.y, -19.62f, 1e-3);

    // Gravity is static and outlives this system, so it is put back below; a failed EXPECT does
    // not skip that.
    Physics::gravity = {0.0f, 0.0f, 0.0f};
    ps->Clear();
    ps->Emit(1);
    Frames(30);
    EXPECT_EQ(ps->LiveParticles().at(0).position, glm::vec3(0.0f));
    Physics::gravity = {0.0f, -9.81f, 0.0f};
}

TEST_F(ParticleSystemTest, GravityPullsDownEvenUnderARotatedLocalEmitter) {
    GameObject* parent = Make("Parent");
    // This turn maps the parent's local Y onto world Z, so gravity applied in local axes would
    // show up in z instead of y.
    parent->transform().SetLocalEulerAngles({90, 0, 0});
    ParticleSystem* ps = MakeSystem(&parent->transform());
    ps->gravityModifier = 1.0f;
    ps->Emit(1);
    Frames(60);
    const glm::vec3 world = ps->LiveParticles().at(0).position;
    EXPECT_NEAR(world.y, -4.905f, 1e-3);
    EXPECT_NEAR(world.x, 0.0f, 1e-4);
    EXPECT_NEAR(world.z, 0.0f, 1e-4);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowAMovingParentWorldOnesStay) {
    for (const SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        GameObject* parent = Make("Mover");
        parent->transform().SetPosition({1, 2, 3});
        ParticleSystem* ps = MakeSystem(&parent->transform());
        ps->simulationSpace = space;
        ps->transform().SetLocalPosition({0, 1, 0});
        ps->Emit(3);
        parent->transform().SetPosition({11, 2, 3});
        parent->transform().SetLocalEulerAngles({0, 0, 90});
        Frames(2);
        // A local particle stays at the emitter's origin, whose (0, 1, 0) offset the 90 degree
        // turn swings to (-1, 0, 0): (11, 2, 3) + (-1, 0, 0) = (10, 2, 3). A world particle stays
        // at its birthplace, (1, 3, 3). LiveParticles reports world positions in both cases.
        const glm::vec3 expected = space == SimulationSpace::Local ? glm::vec3(10, 2, 3) : glm::vec3(1, 3, 3);
        for (const Particle& p : ps->LiveParticles()) {
            EXPECT_NEAR(p.position.x, expected.x, 1e-4);
            EXPECT_NEAR(p.position.y, expected.y, 1e-4);
            EXPECT_NEAR(p.position.z, expected.z, 1e-4);
        }
    }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    ParticleSystem* ps = MakeSystem();
    ps->startSpeed = 1.0f;
    ps->radius = 2.0f;
    ps->angle = 30.0f;
    const float cos30 = std::cos(30.0f * 3.14159265f / 180.0f);
    for (const ParticleShape shape :
         {ParticleShape::Point, ParticleShape::Sphere, ParticleShape::Cone, ParticleShape::Circle}) {
        ps->Clear();
        ps->shape = shape;
        ps->Emit(300);
        for (const Particle& p : ps->SimulationParticles()) {
            const float speed = glm::length(p.velocity);
            EXPECT_NEAR(speed, 1.0f, 1e-4);
            switch (shape) {
                case ParticleShape::Point:
                    EXPECT_EQ(p.position, glm::vec3(0.0f));
                    break;
                case ParticleShape::Sphere:
                    EXPECT_LE(glm::length(p.position), 2.0f + 1e-4);
                    EXPECT_GE(glm::dot(p.position, p.velocity), 0.0f);  // outwards
                    break;
                case ParticleShape::Cone:
                    EXPECT_EQ(p.position.z, 0.0f);
                    EXPECT_LE(glm::length(p.position), 2.0f + 1e-4);
                    // The cone opens along +Z: a unit velocity at most 30 degrees off that axis
                    // has a z of at least 0.866.
                    EXPECT_GE(p.velocity.z, cos30 - 1e-4);
                    break;
                case ParticleShape::Circle:
                    EXPECT_EQ(p.position.z, 0.0f);
                    EXPECT_EQ(p.velocity.z, 0.0f);
                    break;
            }
        }
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirLifeCurves) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = 1.0f;
    ps->startColor = {1.0f, 0.5f, 1.0f, 1.0f};
    ps->startSize = 2.0f;
    ps->colorOverLifetime = Gradient({{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 1, 1, 0}}});
    ps->sizeOverLifetime = Curve({{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 0.0f}});
    ps->Emit(1);
    // Half the lifetime has passed, and the curves multiply the start values: red 1 × 0.5, green
    // 0.5 × 1, alpha 1 × 0.5, size 2 × 3 = 6.
    Frames(30);
    const Particle& p = ps->LiveParticles().at(0);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
    EXPECT_NEAR(p.size, 6.0f, 1e-3);
}

TEST_F(ParticleSystemTest, StopClearMaxParticlesAndTimeScale) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 600.0f;
    ps->maxParticles = 50;
    ps->Play();
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 50);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());  // the living fly on
    Frames(5);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 0);  // frozen game time emits nothing
    Time::SetTimeScale(1.0f);
    Frames(1);
    // One frame at 600 per second is 10. Had the frozen frames built up a debt, this frame would
    // have hit the cap of 50.
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsTheSameParticles) {
    // Each run builds a new system, so equal results come from the seed, not from leftover state.
    // The seed is set before Play so that the burst at time zero already draws from it.
    auto run = [&] {
        ParticleSystem* ps = MakeSystem();
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 77;
        ps->shape = ParticleShape::Sphere;
        ps->startSpeed = {1.0f, 4.0f};
        ps->bursts = {{0.0f, 20}};
        ps->Play();
        ps->Simulate(0.1f);
        return ps->LiveParticles();
    };
    const std::vector<Particle> a = run();
    const std::vector<Particle> b = run();
    ASSERT_EQ(a.size(), 20u);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsEmitting) {
    // Created directly, because MakeSystem would stop the system and zero the rate that this test
    // relies on.
    auto* ps = Make("Auto")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    Frames(60);
    EXPECT_NEAR(ps->particleCount(), 10, 1);  // the default rate of 10 per second
}

}  // namespace
