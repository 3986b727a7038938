#pragma once
#include <glm/glm.hpp>

namespace rf {

// An axis-aligned box in world space, as min and max corners.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Grows the box by `amount` on every side.
    Bounds Expanded(float amount) const { return {min - glm::vec3(amount), max + glm::vec3(amount)}; }
    void Encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    // The box around a sphere.
    static Bounds OfSphere(const glm::vec3& c, float r) { return {c - glm::vec3(r), c + glm::vec3(r)}; }
};

}  // namespace rf
