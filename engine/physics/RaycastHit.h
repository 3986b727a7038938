#pragma once
#include <glm/glm.hpp>

namespace rf {

class Collider;

// The nearest collider a ray or sphere cast met.
struct RaycastHit {
    Collider* collider = nullptr;  // valid until the collider is destroyed
    glm::vec3 point{0.0f};         // surface point touched
    glm::vec3 normal{0.0f};        // surface normal there, facing the caster
    float distance = 0.0f;         // distance travelled along the direction
};

}  // namespace rf
