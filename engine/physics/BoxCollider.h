#pragma once
#include "engine/physics/Collider.h"

namespace rf {

// A box along the object's local axes: `center` and full `size` in local units, scaled by
// the object's world scale.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

protected:
    Sample Closest(const glm::vec3& p) const override;
    bool ShapeChanged() const override;
    void RebuildShape() const override;
    void RebuildPose() const override;

private:
    mutable glm::vec3 m_SeenCenter{0.0f};
    mutable glm::vec3 m_SeenSize{-1.0f};
    mutable glm::vec3 m_ScaledCenter{0.0f};  // in the rotated frame at the object's origin
    mutable glm::vec3 m_HalfExtents{0.5f};
};

}  // namespace rf
