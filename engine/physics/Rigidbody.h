#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace rf {

class PhysicsWorld;

// How AddForce's vector is read.
enum class ForceMode {
    Force,           // newtons: the step adds force / mass * dt
    Acceleration,    // units/s²: the step adds it * dt, whatever the mass
    Impulse,         // newton-seconds: velocity += impulse / mass at once
    VelocityChange,  // units/s: velocity += it at once, whatever the mass
};

// Axes along which a body may not move.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezePosition = 7,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

// A body the physics world moves: each step, after FixedUpdate,
//   velocity += (gravity if useGravity + forces / mass + accelerations) * dt
//   velocity *= 1 / (1 + drag * dt)          (linear drag: a body with drag d loses
//                                             the fraction d*dt/(1+d*dt) per step)
//   frozen axes of velocity are zeroed, then the body moves by velocity * dt,
// its sphere colliders swept so that no speed passes through a shape; at an impact the
// body stops at the contact and loses the part of its velocity into the surface (no
// bounce: the game decides bounces). The body's position is its object's world position;
// it does not rotate. A kinematic body is moved only by its transform; it blocks and
// touches others but is never pushed, and keeps the touches it had when it was made
// kinematic (no exit, and no new enter when it is released where it stood).
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // Force and Acceleration act over the next step; Impulse and VelocityChange change
    // velocity at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    glm::vec3 position() const;

protected:
    // Join and leave the world; a class derived from Rigidbody must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Mass used for division: a non-positive mass is reported once and read as 1.
    float SafeMass();

    glm::vec3 m_Acceleration{0.0f};  // gathered by AddForce until the next step
    PhysicsWorld* m_World = nullptr;
    bool m_WarnedMass = false;
};

}  // namespace rf
