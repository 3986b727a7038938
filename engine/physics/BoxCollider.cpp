/*
 * Finds the nearest surface point of a box by moving the query into the object's rotated frame,
 * where the box is axis-aligned, and turning the answer back into world space, using the scaled
 * centre and half extents that RebuildPose must have derived first.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace rf {

Collider::Sample BoxCollider::Closest(const glm::vec3& p) const {
    const glm::vec3 q = m_InverseRotation * (p - m_Position) - m_ScaledCenter;
    const glm::vec3& h = m_HalfExtents;
    const glm::vec3 clamped = glm::clamp(q, -h, h);
    Sample s;
    glm::vec3 localPoint, localNormal;
    if (clamped != q) {
        const glm::vec3 d = q - clamped;
        const float len = glm::length(d);
        localPoint = clamped;
        localNormal = d / len;
        s.distance = len;
    } else {
        // Inside: the nearest face wins.
        int axis = 0;
        // Example: half extents (1, 2, 3) and q = (0.5, 0, 0) give depths 0.5, 2 and 3, so x wins,
        // the surface point gets x = 1 and the distance is -0.5.
        float best = h.x - std::fabs(q.x);
        for (int i = 1; i < 3; ++i) {
            const float depth = h[i] - std::fabs(q[i]);
            if (depth < best) best = depth, axis = i;
        }
        localNormal = glm::vec3(0.0f);
        localNormal[axis] = q[axis] >= 0.0f ? 1.0f : -1.0f;
        localPoint = q;
        localPoint[axis] = h[axis] * localNormal[axis];
        s.distance = -best;
    }
    s.point = m_Position + m_Rotation * (localPoint + m_ScaledCenter);
    s.normal = m_Rotation * localNormal;
    return s;
}

bool BoxCollider::ShapeChanged() const {
    if (center == m_SeenCenter && size == m_SeenSize) return false;
    m_SeenCenter = center;
    m_SeenSize = size;
    return true;
}

void BoxCollider::RebuildShape() const {
    m_LocalCenter = center;
    m_LocalHalf = glm::abs(size) * 0.5f;
}

void BoxCollider::RebuildPose() const {
    m_ScaledCenter = center * m_Scale;
    m_HalfExtents = glm::abs(size * m_Scale) * 0.5f;
}

}  // namespace rf
