#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace rf {

class Collider;

// Global physics settings and queries against the current engine's physics world.
// The fixed step is the engine's fixed step (EngineOptions::fixedDeltaTime, 1/60 s).
class Physics {
public:
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    // Acceleration of every body with useGravity, in units/s². Set it at any time; a new
    // engine starts from kDefaultGravity again (so one run's level task cannot leak into
    // the next).
    static inline glm::vec3 gravity = kDefaultGravity;
    // Distance within which a resting sphere still counts as touching a solid.
    static constexpr float kContactOffset = 0.01f;

    // The nearest collider along the ray within maxDistance. Colliders that contain the
    // origin are not reported; triggers only when asked.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        bool includeTriggers = false);
    // The same for a sphere of `radius` swept along the ray (colliders it overlaps at the
    // start are not reported).
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, bool includeTriggers = false);
    // Every collider the sphere overlaps, in creation order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, bool includeTriggers = false);
};

}  // namespace rf
