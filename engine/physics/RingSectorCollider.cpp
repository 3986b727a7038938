/*
 * Answers closest-point queries against a ring sector prism. RebuildShape derives the directions,
 * span and unscaled local box from the public fields, RebuildPose derives the scaled radii and
 * half height, and Closest reads both sets, so both must be current before it runs. A query is
 * moved into the unrotated frame at the object's origin, solved there, and its point and normal
 * are rotated back. The derived fields are mutable because the rebuilds are const.
 */
#include "engine/physics/RingSectorCollider.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {
glm::vec3 Direction(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}
// Direction in which the angle grows at `degrees`.
glm::vec3 Increasing(float degrees) {
    const float r = glm::radians(degrees);
    return {std::cos(r), 0.0f, -std::sin(r)};
}
}  // namespace

// The side face is a rectangle spanned by `u` and +Y, so clamping each coordinate on its own gives
// the exact closest point. A q behind the axis has a negative dot product and lands on the inner
// edge. std::clamp needs m_Inner <= m_Outer, which RebuildPose arranges.
void RingSectorCollider::SideClosest(const glm::vec3& q, const glm::vec3& u, glm::vec3& point, float& dist2) const {
    const float s = std::clamp(glm::dot(q, u), m_Inner, m_Outer);
    const float y = std::clamp(q.y, -m_HalfHeight, m_HalfHeight);
    point = u * s + glm::vec3(0.0f, y, 0.0f);
    const glm::vec3 d = q - point;
    dist2 = glm::dot(d, d);
}

Collider::Sample RingSectorCollider::Closest(const glm::vec3& p) const {
    const glm::vec3 q = m_InverseRotation * (p - m_Position);
    const float rho = std::sqrt(q.x * q.x + q.z * q.z);
    const float d0 = glm::dot(q, m_W0), d1 = glm::dot(q, m_W1);
    // Up to 180 degrees the wedge is the overlap of two half-planes; beyond that it is everything
    // but the gap. For 0 to 270 degrees, q at 315 has d0 < 0 and d1 > 0, so it is in the gap.
    const bool inRange = m_Full || (m_Span <= 180.0f ? (d0 >= 0.0f && d1 <= 0.0f) : !(d1 > 0.0f && d0 < 0.0f));

    glm::vec3 localPoint, localNormal;
    Sample s;
    if (inRange) {
        // The closest point lies in the half-plane of q's own angle: a 2D problem in (rho, y).
        const glm::vec3 u = rho > 1e-6f ? glm::vec3(q.x / rho, 0.0f, q.z / rho) : m_UMid;
        const float cr = std::clamp(rho, m_Inner, m_Outer);
        const float cy = std::clamp(q.y, -m_HalfHeight, m_HalfHeight);
        // std::clamp returns an in-range value unchanged, so exact comparison separates outside
        // from inside.
        if (cr != rho || cy != q.y) {
            const float dr = rho - cr, dy = q.y - cy;
            const float len = std::sqrt(dr * dr + dy * dy);
            localPoint = u * cr + glm::vec3(0.0f, cy, 0.0f);
            localNormal = (u * dr + glm::vec3(0.0f, dy, 0.0f)) / len;
            s.distance = len;
        } else {
            // Inside: the face nearest to q gives the way out.
            float best = rho - m_Inner;
            localNormal = -u;
            // The strict comparison keeps the earlier face on a tie.
            auto consider = [&](float depth, const glm::vec3& n) {
                if (depth < best) best = depth, localNormal = n;
            };
            consider(m_Outer - rho, u);
            consider(m_HalfHeight - q.y, glm::vec3(0.0f, 1.0f, 0.0f));
            consider(q.y + m_HalfHeight, glm::vec3(0.0f, -1.0f, 0.0f));
            if (!m_Full) {
                // A side plane counts only if q projects onto that side's half-line from the axis.
                // Otherwise rho is passed, which can never win because best is already at most rho
                // - m_Inner.
                consider(glm::dot(q, m_U0) >= 0.0f && d0 >= 0.0f ? d0 : rho, -m_W0);
                consider(glm::dot(q, m_U1) >= 0.0f && d1 <= 0.0f ? -d1 : rho, m_W1);
            }
            // With radii 1 and 2, half height 0.25 and q at rho 1.8, y 0, the outer depth 0.2
            // wins: the point is at radius 2 and the distance is -0.2.
            localPoint = q + localNormal * best;
            s.distance = -best;
        }
    } else {
        // Outside the wedge: the nearer of the two side faces.
        glm::vec3 p0, p1;
        float e0, e1;
        SideClosest(q, m_U0, p0, e0);
        SideClosest(q, m_U1, p1, e1);
        const bool first = e0 <= e1;
        localPoint = first ? p0 : p1;
        const float len = std::sqrt(first ? e0 : e1);
        s.distance = len;
        // When q lies on the face the difference has no usable direction, so the face's outward
        // normal is used.
        localNormal = len > 1e-9f ? (q - localPoint) / len : (first ? -m_W0 : m_W1);
    }
    s.point = m_Position + m_Rotation * localPoint;
    s.normal = m_Rotation * localNormal;
    return s;
}

// Records the new values as it compares, so a change is reported once and the caller has to
// rebuild on that report.
bool RingSectorCollider::ShapeChanged() const {
    const float now[5] = {innerRadius, outerRadius, startAngle, endAngle, thickness};
    if (std::equal(now, now + 5, m_Seen)) return false;
    std::copy(now, now + 5, m_Seen);
    return true;
}

void RingSectorCollider::RebuildShape() const {
    m_Span = endAngle - startAngle;
    // Wraps a negative span: 350 to 10 gives -340, then 20. An end exactly 360 below the start
    // becomes a full ring.
    if (m_Span < 0.0f) m_Span = std::fmod(m_Span, 360.0f) + 360.0f;
    m_Full = m_Span >= 360.0f;
    m_U0 = Direction(startAngle);
    m_U1 = Direction(startAngle + m_Span);
    m_UMid = Direction(startAngle + m_Span * 0.5f);
    m_W0 = Increasing(startAngle);
    m_W1 = Increasing(startAngle + m_Span);

    // Local box of the annulus sector: its corner points and the axis extremes it spans.
    const float outer = std::max(0.0f, outerRadius), inner = std::clamp(innerRadius, 0.0f, outer);
    // Starts inverted so the first point sets both bounds; the vec2's y holds the local z.
    glm::vec2 lo(outer), hi(-outer);
    auto add = [&](const glm::vec3& v) {
        lo = glm::min(lo, glm::vec2(v.x, v.z));
        hi = glm::max(hi, glm::vec2(v.x, v.z));
    };
    if (m_Full) {
        lo = glm::vec2(-outer);
        hi = glm::vec2(outer);
    } else {
        add(m_U0 * inner), add(m_U1 * inner), add(m_U0 * outer), add(m_U1 * outer);
        for (int k = 0; k < 4; ++k) {
            const float axis = 90.0f * static_cast<float>(k);
            // Angle from the start to this axis, in 0 to 360. For 350 to 10, the +Z axis is 10
            // degrees in, within the span of 20, so the arc's extreme at +Z is added.
            float rel = std::fmod(axis - startAngle, 360.0f);
            if (rel < 0.0f) rel += 360.0f;
            if (rel <= m_Span) add(Direction(axis) * outer);
        }
    }
    m_LocalCenter = glm::vec3((lo.x + hi.x) * 0.5f, 0.0f, (lo.y + hi.y) * 0.5f);
    m_LocalHalf = glm::vec3((hi.x - lo.x) * 0.5f, std::max(0.0f, thickness) * 0.5f, (hi.y - lo.y) * 0.5f);
}

void RingSectorCollider::RebuildPose() const {
    const float radial = (m_Scale.x + m_Scale.z) * 0.5f;
    m_Outer = std::max(0.0f, outerRadius) * radial;
    // m_Outer has to be set first, as it is the upper bound here.
    m_Inner = std::clamp(innerRadius * radial, 0.0f, m_Outer);
    m_HalfHeight = std::max(0.0f, thickness) * m_Scale.y * 0.5f;
}

}  // namespace rf
