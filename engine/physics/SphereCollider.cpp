/*
 * Solves closest-point queries for a ball from the world centre and radius that RebuildPose
 * caches, with a negative distance inside.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace rf {

Collider::Sample SphereCollider::Closest(const glm::vec3& p) const {
    Sample s;
    const glm::vec3 d = p - m_WorldCenter;
    const float len = glm::length(d);
    // At the centre all directions are equally near, so +Y is chosen rather than dividing by zero.
    s.normal = len > 1e-9f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
    s.distance = len - m_WorldRadius;
    s.point = m_WorldCenter + s.normal * m_WorldRadius;
    return s;
}

bool SphereCollider::ShapeChanged() const {
    if (center == m_SeenCenter && radius == m_SeenRadius) return false;
    m_SeenCenter = center;
    m_SeenRadius = radius;
    return true;
}

void SphereCollider::RebuildPose() const {
    m_WorldCenter = m_Position + m_Rotation * (center * m_Scale);
    m_WorldRadius = std::max(0.0f, radius) * std::max({m_Scale.x, m_Scale.y, m_Scale.z});
}

Bounds SphereCollider::WorldBox(const glm::mat4& m) const {
    // Works from `m` alone, not the cached pose: the squared column lengths are the squared axis
    // scales, so one square root is enough.
    const float scale2 =
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))});
    return Bounds::OfSphere(glm::vec3(m * glm::vec4(center, 1.0f)), std::max(0.0f, radius) * std::sqrt(scale2));
}

}  // namespace rf
