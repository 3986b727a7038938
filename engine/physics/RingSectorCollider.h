#pragma once
#include "engine/physics/Collider.h"

namespace rf {

// A piece of a tower layer: the prism of an annulus sector around the object's local +Y
// axis, `thickness` tall and centred on the object's origin. Angles are degrees measured
// the way a yaw turns +Z: angle a is the local direction (sin a, 0, cos a), so 0 is +Z and
// 90 is +X. The sector runs from `startAngle` to `endAngle` (a span of 360 or more is a
// whole ring). Radii scale with the mean of the object's X and Z world scale, thickness
// with its Y scale.
class RingSectorCollider : public Collider {
public:
    float innerRadius = 1.0f;
    float outerRadius = 2.0f;
    float startAngle = 0.0f;
    float endAngle = 45.0f;
    float thickness = 0.5f;

protected:
    Sample Closest(const glm::vec3& p) const override;
    bool ShapeChanged() const override;
    void RebuildShape() const override;
    void RebuildPose() const override;

private:
    // Closest point of the side face at the angle whose direction is `u` (local frame).
    void SideClosest(const glm::vec3& q, const glm::vec3& u, glm::vec3& point, float& dist2) const;

    mutable float m_Seen[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // Derived, in the rotated (unscaled) frame at the object's origin.
    mutable float m_Inner = 0.0f, m_Outer = 0.0f, m_HalfHeight = 0.0f, m_Span = 0.0f;
    mutable bool m_Full = false;
    mutable glm::vec3 m_U0{0.0f}, m_U1{0.0f}, m_UMid{0.0f};  // directions of the start, end and middle angles
    mutable glm::vec3 m_W0{0.0f}, m_W1{0.0f};                // directions of increasing angle at start and end
};

}  // namespace rf
