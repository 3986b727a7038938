/*
 * Keeps a collider's cached world pose in two stages. SyncPose refreshes the matrix and the world
 * box, and DerivePose splits that matrix into position, rotation and scale once a shape test needs
 * them. m_PoseStale carries the request from the first stage to the second.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace rf {

Rigidbody* Collider::attachedRigidbody() const {
    if (m_World) return m_World->ResolveAttachment(*this);
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    SyncPose();
    return m_Bounds;
}

bool Collider::SyncPose() const {
    const Transform& t = gameObject().transform();
    const bool shape = ShapeChanged();
    if (shape) RebuildShape();
    if (m_PoseValid && t.version() == m_SeenVersion && !shape) return false;
    const glm::mat4& m = t.localToWorldMatrix();
    m_SeenVersion = t.version();  // read after the matrix, which cleans the transform
    m_PoseValid = true;
    m_Matrix = m;
    m_Bounds = WorldBox(m);
    m_PoseStale = true;
    return true;
}

Bounds Collider::WorldBox(const glm::mat4& m) const {
    const glm::vec3 c = glm::vec3(m * glm::vec4(m_LocalCenter, 1.0f));
    // Absolute values let each axis add its full reach: a box of half size 1 turned 45 degrees
    // about Y reaches 0.707 + 0.707 = 1.414 along world X.
    const glm::vec3 e = glm::abs(glm::vec3(m[0])) * m_LocalHalf.x + glm::abs(glm::vec3(m[1])) * m_LocalHalf.y +
                        glm::abs(glm::vec3(m[2])) * m_LocalHalf.z;
    return {c - e, c + e};
}

void Collider::DerivePose() const {
    m_PoseStale = false;
    const glm::mat4& m = m_Matrix;
    m_Position = glm::vec3(m[3]);
    glm::vec3 axes[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    for (int i = 0; i < 3; ++i) {
        const float len = glm::length(axes[i]);
        m_Scale[i] = len;
        // An axis scaled to zero has no direction to normalise, so the matching unit axis stands
        // in and nothing is divided by zero.
        axes[i] = len > 1e-12f ? axes[i] / len : glm::vec3(i == 0, i == 1, i == 2);
    }
    m_Rotation = glm::normalize(glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2])));
    m_InverseRotation = glm::conjugate(m_Rotation);
    RebuildPose();
}

void Collider::OnEnable() {
    engine().physics().Add(*this);
}

void Collider::OnDisable() {
    if (m_World) m_World->Remove(*this);
}

}  // namespace rf
