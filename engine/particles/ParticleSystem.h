#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleCurves.h"

namespace rf {

// One live particle. Inside the system positions are in the simulation space; what
// LiveParticles() hands out is always in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};     // start colour × colour over life
    float size = 1.0f;         // start size × size over life
    float rotation = 0.0f;     // degrees about the camera axis
    glm::vec3 velocity{0.0f};  // in the simulation space
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float angularVelocity = 0.0f;  // degrees per second
    float age = 0.0f;
    float lifetime = 1.0f;
};

// Where new particles appear and which way they fly (in the emitter's local frame; +Z is
// the cone's axis and the circle lies in the XY plane, so an emitter turned −90° about X
// sprays upwards).
enum class ParticleShape {
    Point,   // at the origin, in every direction
    Sphere,  // inside a sphere of `radius`, flying outwards
    Cone,    // from a disc of `radius`, spreading up to `angle` degrees about +Z
    Circle,  // inside a circle of `radius` in XY, flying outwards in the plane
};

enum class SimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were born when the emitter moves
};

// `count` particles at once when the cycle's clock passes `time` (every cycle when looping).
struct ParticleBurst {
    float time = 0.0f;
    int count = 1;
};

// A CPU particle emitter: continuous and burst emission, per-particle lifetime, speed,
// size, colour and rotation, gravity, and colour and size over the particle's life. It
// advances in Update with the scaled frame time. The renderer draws LiveParticles() as
// camera-facing quads.
class ParticleSystem : public Component {
public:

    // Main ------------------------------------------------------------------------------
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;    // false: emission ends after one cycle (one-shot)
    bool playOnAwake = true;
    int maxParticles = 1000;  // emission pauses while this many are alive
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f};    // degrees
    MinMax angularVelocity{0.0f};  // degrees per second
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    // Draws come from the system's own generator, seeded from the engine's Random when the
    // system wakes, or from `randomSeed` (at every Play) when useAutoRandomSeed is off.
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    // Emission --------------------------------------------------------------------------
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // Shape -----------------------------------------------------------------------------
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees

    // Over the particle's life (t = age / lifetime) --------------------------------------
    Gradient colorOverLifetime;  // multiplies startColor; empty = white
    Curve sizeOverLifetime;      // multiplies startSize; empty = 1

    // Drawing ---------------------------------------------------------------------------
    std::string texture;  // shipped picture; empty = a soft round dot
    bool additive = false;

    // Control ---------------------------------------------------------------------------
    // Starts emitting from the beginning of a cycle; does nothing while already emitting.
    // Live particles are kept.
    void Play();
    // Stops emitting; live particles fly out their lives unless `clear`.
    void Stop(bool clear = false);
    // Removes every live particle (emission goes on if playing).
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system by `dt` seconds (Update does this with the scaled frame time).
    void Simulate(float dt);

    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return m_Emitting || !m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_Time; }

    // The live particles with positions in world space. The reference stays valid until
    // the next Simulate, Emit or Clear.
    const std::vector<Particle>& LiveParticles() const;
    // The same, kept in the simulation space (local to the emitter in Local space).
    const std::vector<Particle>& SimulationParticles() const { return m_Particles; }

protected:
    // Seeds the generator; starts playing when playOnAwake.
    void Awake() override;
    // Advances by the scaled frame time.
    void Update() override;

private:
    float NextFloat();  // in [0, 1)
    float Draw(const MinMax& range);
    glm::vec3 UnitSphere();
    void Spawn(float age);
    void EmitWindow(float from, float to, float stepOffset, float dt);
    void Refresh(Particle& p) const;
    glm::vec3 SimulationGravity() const;

    std::vector<Particle> m_Particles;
    mutable std::vector<Particle> m_World;
    uint32_t m_Rng = 0x9E3779B9u;
    float m_Time = 0.0f;
    float m_RateCarry = 0.0f;  // fraction of a particle owed by continuous emission
    bool m_Playing = false;
    bool m_Emitting = false;
    glm::vec3 m_StepGravity{0.0f};
};

}  // namespace rf
