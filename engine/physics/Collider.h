#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collision.h"

namespace rf {

class Rigidbody;
class PhysicsWorld;

// Base of the collision shapes. A collider joins its engine's physics world while it is
// enabled and its object active; switched off (SetEnabled(false)) it neither collides nor
// reports. Its tag is its object's tag. Without a Rigidbody on its object or a parent it is
// static, and follows its object's world transform (parents' rotation and scale
// included) at every physics step.
class Collider : public Component {
public:
    // A trigger reports OnTriggerEnter/Exit and never blocks.
    bool isTrigger = false;

    // The Rigidbody this collider moves with (on its object or the nearest parent), or
    // nullptr when static. Resolved when colliders or bodies join or leave the world.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape at its object's current pose.
    Bounds bounds() const;
    const std::string& tag() const { return gameObject().tag(); }

    // The shape's answer to "where is your surface nearest to p" at the object's current
    // pose: `distance` is signed (negative inside), `normal` points out of the shape.
    struct Sample {
        float distance = 0.0f;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
    };
    Sample ClosestPoint(const glm::vec3& p) const {
        SyncPose();
        EnsurePose();
        return Closest(p);
    }

    // ClosestPoint without the check for a moved transform, for the physics world's inner
    // loops. Warning: only valid right after SyncPose.
    Sample ClosestSynced(const glm::vec3& p) const {
        EnsurePose();
        return Closest(p);
    }

    // Refreshes the cached world box when the transform moved or a shape field changed
    // since the last call; returns whether anything changed. (The rest of the pose the
    // shape tests need is derived later, only for colliders something comes near.)
    bool SyncPose() const;

protected:
    // Join and leave the world; a class derived from a collider must call these.
    void OnEnable() override;
    void OnDisable() override;

    // Whether the shape fields differ from those the cached data was built from (and
    // remembers the new ones).
    virtual bool ShapeChanged() const = 0;
    // Rebuilds what depends on the shape fields only (m_LocalCenter, m_LocalHalf, ...).
    virtual void RebuildShape() const = 0;
    // Rebuilds what depends on the pose (scaled sizes, world centre) from m_Position,
    // m_Rotation and m_Scale.
    virtual void RebuildPose() const = 0;
    // The world box for the object matrix `m`; by default the local box carried through m.
    virtual Bounds WorldBox(const glm::mat4& m) const;
    // ClosestPoint at the cached pose (EnsurePose has run).
    virtual Sample Closest(const glm::vec3& p) const = 0;
    // Derives position, rotation and scale from the cached matrix if it changed.
    void EnsurePose() const {
        if (m_PoseStale) DerivePose();
    }

    // The shape's box in the object's local (unscaled) space.
    mutable glm::vec3 m_LocalCenter{0.0f};
    mutable glm::vec3 m_LocalHalf{0.0f};
    // World pose of the object, as of the last EnsurePose: origin, rotation, and the
    // absolute scale along the object's own axes.
    mutable glm::vec3 m_Position{0.0f};
    mutable glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat m_InverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_Scale{1.0f};
    mutable Bounds m_Bounds;

private:
    friend class PhysicsWorld;
    void DerivePose() const;

    mutable glm::mat4 m_Matrix{1.0f};
    mutable uint32_t m_SeenVersion = 0;
    mutable bool m_PoseValid = false;
    mutable bool m_PoseStale = true;
    int m_Slot = -1;              // index in the world's table while registered
    Rigidbody* m_Body = nullptr;  // resolved attachment
    PhysicsWorld* m_World = nullptr;
};

}  // namespace rf
