/*
 * Turns forces into velocity at once or into acceleration kept for the next step, and joins or
 * leaves the physics world as the component is enabled or disabled.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace rf {

float Rigidbody::SafeMass() {
    // NaN fails this test too, so it is also read as 1.
    if (mass > 0.0f) return mass;
    if (!m_WarnedMass) {
        m_WarnedMass = true;
        Debug::LogWarning("[Rigidbody:AddForce] " + gameObject().name() +
                          " has a mass of zero or less; set a positive mass (using 1)");
    }
    return 1.0f;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // Mass is divided out at the call, so changing it later does not rescale gathered
            // force: 10 on mass 2 stores 5.
            m_Acceleration += force / SafeMass();
            break;
        case ForceMode::Acceleration:
            m_Acceleration += force;
            break;
        case ForceMode::Impulse:
            velocity += force / SafeMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

glm::vec3 Rigidbody::position() const {
    return gameObject().transform().position();
}

void Rigidbody::OnEnable() {
    engine().physics().Add(*this);
}

void Rigidbody::OnDisable() {
    // With m_World null there is nothing to leave.
    if (m_World) m_World->Remove(*this);
}

}  // namespace rf
