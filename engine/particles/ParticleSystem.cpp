/*
 * Simulates particles on the CPU, one step per frame. Simulate first ages and moves the living,
 * then walks the emitter's cycle time in windows, and EmitWindow turns each window into births
 * from bursts and a steady rate. Spawn draws the start values and moves the newborn ahead by the
 * part of the step it has already lived, so emission does not clump at frame boundaries. Positions
 * are kept in the chosen simulation space, and LiveParticles hands them out in world space.
 * Emission can end while particles live on, hence the separate playing and emitting flags.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace rf {

namespace {
// A cycle shorter than this would make a looping emitter spin on one frame.
constexpr float kMinDuration = 1e-3f;
// Cycles walked in one step at most (a huge step on a tiny looping cycle).
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void ParticleSystem::Awake() {
    // The low bit keeps the state from being zero, where xorshift would stay for good. Seeds 6 and
    // 7 therefore give the same stream.
    m_Rng = useAutoRandomSeed ? (Random::NextUInt() | 1u) : (randomSeed | 1u);
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(engine().clock().deltaTime);
}

void ParticleSystem::Play() {
    if (m_Emitting) return;
    // A fixed seed is restored on each start, so every play repeats the same draws.
    if (!useAutoRandomSeed) m_Rng = randomSeed | 1u;
    m_Playing = true;
    m_Emitting = true;
    m_Time = 0.0f;
    m_RateCarry = 0.0f;
}

// Without `clear`, living particles stay and later steps still move them until they expire.
void ParticleSystem::Stop(bool clear) {
    m_Playing = false;
    m_Emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    m_Particles.clear();
}

void ParticleSystem::Emit(int count) {
    m_StepGravity = SimulationGravity();
    // With a cap of 100 and 95 alive, Emit(10) adds 5. A negative room adds none.
    const int room = maxParticles - static_cast<int>(m_Particles.size());
    for (int i = 0; i < std::min(count, room); ++i) Spawn(0.0f);
}

float ParticleSystem::NextFloat() {
    // xorshift32: the system's own stream, so effects never shift the game's draws.
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 17;
    m_Rng ^= m_Rng << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(m_Rng >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::Draw(const MinMax& range) {
    // A constant range takes nothing from the stream, so widening one to a real range shifts every
    // later draw of the same seed.
    return range.IsConstant() ? range.min : range.min + (range.max - range.min) * NextFloat();
}

glm::vec3 ParticleSystem::UnitSphere() {
    // Equal slices of z cover equal areas of a sphere, so a uniform z and a uniform angle spread
    // directions evenly.
    const float z = 2.0f * NextFloat() - 1.0f;
    const float phi = 2.0f * Mathf::PI * NextFloat();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

glm::vec3 ParticleSystem::SimulationGravity() const {
    // Particles fall with the physics world, so a level with changed gravity changes them too.
    const glm::vec3 g = Physics::gravity * gravityModifier;
    if (simulationSpace == SimulationSpace::World || g == glm::vec3(0.0f)) return g;
    // With w = 0 gravity turns and scales as a direction and ignores the system's position.
    return glm::vec3(transform().worldToLocalMatrix() * glm::vec4(g, 0.0f));
}

void ParticleSystem::Refresh(Particle& p) const {
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    p.color = p.startColor * colorOverLifetime.Evaluate(t);
    p.size = p.startSize * sizeOverLifetime.Evaluate(t);
}

void ParticleSystem::Spawn(float age) {
    if (static_cast<int>(m_Particles.size()) >= maxParticles) return;
    glm::vec3 pos(0.0f);
    glm::vec3 dir(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Point:
            dir = UnitSphere();
            break;
        case ParticleShape::Sphere:
            dir = UnitSphere();
            // The cube root spreads births evenly through the volume: a draw of 0.125 lands at
            // half the radius.
            pos = dir * (radius * std::cbrt(NextFloat()));
            break;
        case ParticleShape::Cone: {
            const float theta = 2.0f * Mathf::PI * NextFloat();
            const float u = NextFloat();
            const float halfAngle = Mathf::Clamp(angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
            float tilt;
            if (radius > 0.0f) {
                // Particles near the rim lean out the most, as if shot from the cone's apex.
                const float r = std::sqrt(u);
                pos = glm::vec3(std::cos(theta), std::sin(theta), 0.0f) * (r * radius);
                tilt = halfAngle * r;
            } else {
                // Spreads directions evenly over the cone's cap: u = 0 points along the axis, u =
                // 1 leans by the full half angle.
                tilt = std::acos(1.0f - u * (1.0f - std::cos(halfAngle)));
            }
            dir = {std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt)};
            break;
        }
        case ParticleShape::Circle: {
            const float theta = 2.0f * Mathf::PI * NextFloat();
            dir = {std::cos(theta), std::sin(theta), 0.0f};
            pos = dir * (radius * std::sqrt(NextFloat()));
            break;
        }
    }
    Particle p;
    // The order of these draws is part of what a seed produces; swapping two of them changes every
    // seeded effect.
    p.lifetime = std::max(Draw(startLifetime), 0.0f);
    const float speed = Draw(startSpeed);
    p.startSize = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    p.startColor = startColor;
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        // Only the rotation is applied, so the object's scale moves the birth position but leaves
        // the speed alone.
        p.velocity = t.rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    if (age >= p.lifetime) return;  // born and gone within the same step
    // Born part-way through the step: catch up on the time it has already lived.
    p.position += p.velocity * age + 0.5f * m_StepGravity * age * age;
    p.velocity += m_StepGravity * age;
    p.rotation += p.angularVelocity * age;
    p.age = age;
    Refresh(p);
    m_Particles.push_back(p);
}

void ParticleSystem::EmitWindow(float from, float to, float stepOffset, float dt) {
    // Particles born at cycle time `te` have lived dt - (stepOffset + te - from) by the
    // end of the step.
    auto ageAt = [&](float te) { return std::max(0.0f, dt - (stepOffset + (te - from))); };
    for (const ParticleBurst& b : bursts) {
        // The window is half-open, so a burst on the border of two steps fires once, in the later
        // one.
        if (b.time >= from && b.time < to) {
            const float age = ageAt(b.time);
            const int room = maxParticles - static_cast<int>(m_Particles.size());
            for (int i = 0; i < std::min(b.count, room); ++i) Spawn(age);
        }
    }
    if (rateOverTime > 0.0f) {
        // The fraction left over carries into the next window. At 10 per second, a window from 0
        // to 0.25 owes 2.5: births at 0.1 and 0.2, with 0.5 carried on. Births refused at the cap
        // are still paid off, so they are not made up later.
        m_RateCarry += rateOverTime * (to - from);
        while (m_RateCarry >= 1.0f) {
            m_RateCarry -= 1.0f;
            // The moment the owed amount crossed a whole particle.
            Spawn(ageAt(to - m_RateCarry / rateOverTime));
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    m_StepGravity = SimulationGravity();
    const glm::vec3 dv = m_StepGravity * dt;
    // Under constant gravity the exact move is v * dt + g * dt * dt / 2 with the old velocity, so
    // the position is updated before the velocity.
    const glm::vec3 halfDp = 0.5f * m_StepGravity * dt * dt;

    // Age and move the living first, so the newborn below are not aged twice.
    size_t kept = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.position += p.velocity * dt + halfDp;
        p.velocity += dv;
        p.rotation += p.angularVelocity * dt;
        Refresh(p);
        // Survivors slide down over the dead in place, which keeps their order.
        if (kept != i) m_Particles[kept] = p;
        ++kept;
    }
    m_Particles.resize(kept);

    if (!m_Emitting) {
        if (m_Particles.empty()) m_Playing = false;
        return;
    }
    const float cycle = std::max(duration, kMinDuration);
    if (duration < kMinDuration) {
        Debug::LogWarning("[ParticleSystem:Simulate] '" + gameObject().name() + "' has a duration of " +
                          std::to_string(duration) + " s; set at least 0.001 s");
        // Written back so that the warning does not repeat every frame.
        duration = kMinDuration;
    }
    float elapsed = 0.0f;
    // One step may cross several cycles. With a looping duration of 1, time 0.9 and dt 0.3, the
    // windows are 0.9 to 1.0 at offset 0, then 0 to 0.2 at offset 0.1. Time beyond the cycle limit
    // is dropped.
    for (int cycles = 0; elapsed < dt && m_Emitting && cycles < kMaxCyclesPerStep; ++cycles) {
        const float to = std::min(m_Time + (dt - elapsed), cycle);
        EmitWindow(m_Time, to, elapsed, dt);
        elapsed += to - m_Time;
        m_Time = to;
        if (m_Time >= cycle) {
            if (looping) {
                m_Time = 0.0f;
            } else {
                m_Emitting = false;
            }
        }
    }
    if (!m_Emitting && m_Particles.empty()) m_Playing = false;
}

// In local space the result is a shared buffer that the next call overwrites. Only positions are
// converted; velocities stay local.
const std::vector<Particle>& ParticleSystem::LiveParticles() const {
    if (simulationSpace == SimulationSpace::World) return m_Particles;
    const glm::mat4& m = transform().localToWorldMatrix();
    m_World.resize(m_Particles.size());
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        m_World[i] = m_Particles[i];
        m_World[i].position = glm::vec3(m * glm::vec4(m_Particles[i].position, 1.0f));
    }
    return m_World;
}

}  // namespace rf
