#pragma once
#include "engine/physics/Collider.h"

namespace rf {

// A ball: `center` in the object's local space, `radius` scaled by the object's largest
// world scale axis.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    // The sphere in world space at the pose of the last sync.
    glm::vec3 worldCenter() const {
        EnsurePose();
        return m_WorldCenter;
    }
    float worldRadius() const {
        EnsurePose();
        return m_WorldRadius;
    }

protected:
    Sample Closest(const glm::vec3& p) const override;
    bool ShapeChanged() const override;
    void RebuildShape() const override {}
    void RebuildPose() const override;
    Bounds WorldBox(const glm::mat4& m) const override;

private:
    mutable glm::vec3 m_SeenCenter{0.0f};
    mutable float m_SeenRadius = -1.0f;
    mutable glm::vec3 m_WorldCenter{0.0f};
    mutable float m_WorldRadius = 0.0f;
};

}  // namespace rf
