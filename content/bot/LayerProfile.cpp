/*
 * Turns a layer's colliders into a ring of one-degree surface bins around a vertical axis, for the
 * aiming code to query by world angle. A scan starts with every bin a gap, then sends each
 * enabled, non-trigger collider either to an angle-based path for ring sectors or to a
 * point-sampling path for other shapes. Both write through one ranked marking step, so the result
 * does not depend on collider order. The angle helpers share one convention: 0 points along +z and
 * 90 along +x.
 */
#include "content/bot/LayerProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RingSectorCollider.h"

namespace content {

namespace {

// Needed because the enum's own order puts Goal above Danger, while overlaps must resolve the
// other way.
int Rank(Surface s) {
    switch (s) {
        case Surface::Gap:
            return 0;
        case Surface::Solid:
            return 1;
        case Surface::Goal:
            return 2;
        case Surface::Danger:
            return 3;
    }
    return 0;
}

Surface SurfaceOfTag(const std::string& tag) {
    if (tag == "Fail") return Surface::Danger;
    if (tag == "Finish") return Surface::Goal;
    // "Breakable", "sticky", "switch" and untagged pieces all throw the ball back up.
    return Surface::Solid;
}

// Accepts bins outside 0..359: -20 gives (-20 + 360) % 360 = 340, so sectors crossing zero need no
// splitting.
void Mark(LayerProfile& p, int bin, Surface s) {
    Surface& slot =
        p.bins[static_cast<size_t>(((bin % LayerProfile::kBins) + LayerProfile::kBins) % LayerProfile::kBins)];
    if (Rank(s) > Rank(slot)) slot = s;
}

// The world yaw (degrees) of an object whose up axis stays vertical: where its local
// angle 0 points.
float YawOf(const rf::Transform& t) {
    const glm::vec3 f = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(f.x, f.z) * rf::Mathf::Rad2Deg;
}

void ScanRing(LayerProfile& p, const rf::RingSectorCollider& ring, float radius, Surface s) {
    const rf::Transform& t = ring.transform();
    const glm::vec3 scale = t.lossyScale();
    const float radial = (std::fabs(scale.x) + std::fabs(scale.z)) * 0.5f;
    // Compares with the ring's own radii, so it assumes the ring is centred on the tower's axis. A
    // ring the ball's circle misses leaves the slab untouched too.
    if (radius < ring.innerRadius * radial || radius > ring.outerRadius * radial) return;
    const float half = ring.thickness * std::fabs(scale.y) * 0.5f;
    const float cy = t.position().y;
    // The first ring replaces the starting height instead of merging with it, as the layer's
    // origin may lie outside the slab.
    if (!p.hasRing) {
        p.top = cy + half;
        p.bottom = cy - half;
    } else {
        p.top = std::max(p.top, cy + half);
        p.bottom = std::min(p.bottom, cy - half);
    }
    p.hasRing = true;
    const float span = ring.endAngle - ring.startAngle;
    if (span <= 0.0f) return;
    const float from = ring.startAngle + YawOf(t);
    if (span >= 360.0f) {
        for (int i = 0; i < LayerProfile::kBins; ++i) Mark(p, i, s);
        return;
    }
    // A bin belongs to the sector when its centre does.
    const int first = static_cast<int>(std::ceil(from - 0.5f));
    // With from = 10.2 and a span of 30, first is ceil(9.7) = 10 and last is floor(39.7) = 39,
    // whose centres 10.5 and 39.5 both lie inside.
    const int last = static_cast<int>(std::floor(from + span - 0.5f));
    for (int i = first; i <= last; ++i) Mark(p, i, s);
}

void ScanShape(LayerProfile& p, const rf::Collider& c, glm::vec2 axis, float radius, Surface s) {
    const rf::Bounds b = c.bounds();
    const float y = b.center().y;
    for (int i = 0; i < LayerProfile::kBins; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * rf::Mathf::Deg2Rad;
        const glm::vec3 point{axis.x + std::sin(a) * radius, y, axis.y + std::cos(a) * radius};
        // The bounds test spares the closer query for points that cannot be inside.
        if (!b.Contains(point)) continue;
        if (c.ClosestPoint(point).distance <= 0.0f) Mark(p, i, s);
    }
}

}  // namespace

const char* SurfaceName(Surface s) {
    switch (s) {
        case Surface::Gap:
            return "gap";
        case Surface::Solid:
            return "solid";
        case Surface::Danger:
            return "danger";
        case Surface::Goal:
            return "goal";
    }
    return "gap";
}

Surface LayerProfile::At(float degrees) const {
    const int bin = static_cast<int>(std::floor(WrapDegrees(degrees)));
    return bins[static_cast<size_t>(std::clamp(bin, 0, kBins - 1))];
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which would index past the last
    // bin.
    return d >= 360.0f ? 0.0f : d;
}

float SignedDegrees(float degrees) {
    // 270 becomes 90 - 180 = -90, and 180 maps to -180.
    const float d = WrapDegrees(degrees + 180.0f) - 180.0f;
    return d;
}

float WorldAngleOf(const glm::vec3& point, glm::vec2 axisXZ) {
    return WrapDegrees(std::atan2(point.x - axisXZ.x, point.z - axisXZ.y) * rf::Mathf::Rad2Deg);
}

LayerProfile ScanLayer(const rf::GameObject& layer, glm::vec2 axisXZ, float radius) {
    LayerProfile p;
    p.bins.fill(Surface::Gap);
    p.y = layer.transform().position().y;
    p.top = p.bottom = p.y;
    std::vector<rf::Collider*> colliders;
    layer.GetComponentsInChildren<rf::Collider>(colliders);
    for (rf::Collider* c : colliders) {
        if (!c->isActiveAndEnabled() || c->isTrigger) continue;
        c->SyncPose();
        const Surface s = SurfaceOfTag(c->tag());
        if (const auto* ring = dynamic_cast<const rf::RingSectorCollider*>(c)) {
            ScanRing(p, *ring, radius, s);
        } else {
            ScanShape(p, *c, axisXZ, radius, s);
        }
    }
    return p;
}

}  // namespace content
