#pragma once
#include <algorithm>
#include <glm/glm.hpp>

namespace rf {

// An axis-aligned rectangle by its corners; in screen pixels y grows upwards.
struct UIRect {
    glm::vec2 min{0.0f}, max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The overlap of two rectangles (empty, with max <= min, when they do not overlap).
    UIRect Intersect(const UIRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

// How content sits in a box: text in its rectangle, children in a layout group.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0, 0.5 or 1 along x (left to right) and y (bottom to top) for an anchor.
inline glm::vec2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace rf
