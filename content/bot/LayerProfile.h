#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace rf {
class GameObject;
}

namespace content {

// What the ball meets at one spot of a layer: nothing (it falls through), a solid it
// bounces on, a danger sector ("Fail") or the goal ("Finish").
enum class Surface : uint8_t { Gap, Solid, Danger, Goal };

// "gap", "solid", "danger", "goal".
const char* SurfaceName(Surface s);

// One layer as a player sees it from above: what lies at each whole degree of world angle
// on the circle the ball falls along, and the slab its ring fills. World angle a is the
// direction (sin a, 0, cos a) from the tower's axis, the same convention as the ring
// sectors' own angles.
struct LayerProfile {
    static constexpr int kBins = 360;
    std::array<Surface, kBins> bins{};  // bin i covers world angles [i, i + 1)
    float y = 0.0f;                     // the layer object's world height
    float top = 0.0f, bottom = 0.0f;    // the ring's slab (y ± half its thickness without a ring)
    bool hasRing = false;               // some enabled ring piece was found

    // What lies at world angle `degrees` (any value; wrapped).
    Surface At(float degrees) const;
};

// Reads the enabled, non-trigger colliders under `layer` (its own and its descendants') on
// the circle of `radius` around the vertical axis through `axisXZ` (world x, z). Ring
// sectors are read exactly from their angles; other shapes are sampled at each degree at
// their own height. Where pieces overlap, danger wins over the goal, the goal over a solid.
LayerProfile ScanLayer(const rf::GameObject& layer, glm::vec2 axisXZ, float radius);

// The world angle (degrees, [0, 360)) of a point seen from the axis through `axisXZ`.
float WorldAngleOf(const glm::vec3& point, glm::vec2 axisXZ);
// `degrees` wrapped into [0, 360).
float WrapDegrees(float degrees);
// `degrees` wrapped into [-180, 180).
float SignedDegrees(float degrees);

}  // namespace content
