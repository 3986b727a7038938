/*
 * Draws the shapes pixel by pixel from a distance function and keeps the resulting sprites for the
 * life of the program. Each shape function clamps its radius, looks its parameters up in Cache
 * and, on a miss, gives Make a function that returns the opacity at a point. RoundedBox supplies
 * the distance for all shapes but the circle.
 */
#include "engine/ui/UIShapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace rf {

namespace {
// Signed distance from a rounded box centred at c (negative inside).
float RoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    // Measures against the box shrunk by r, then takes r off again, which rounds the corners. With
    // half = 9 and r = 8, the centre has q = (-1, -1) and gives 0 - 1 - 8 = -9, its depth below
    // the edge.
    const glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// All bytes start at 255 and only alpha is written, so the colour stays white even where the shape
// is transparent. Coverage is sampled at pixel centres and may leave 0 to 1, as it is clamped
// here.
template <class Coverage>
SpritePtr Make(int size, Coverage coverage, const char* name) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(coverage(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
            px[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = std::make_shared<Texture>(size, size, std::move(px));
    return sprite;
}

// The key is the kind of shape, then its parameters, with 0 where there is no second one; a new
// shape needs its own first number.
std::map<std::tuple<int, int, int>, SpritePtr>& Cache() {
    static std::map<std::tuple<int, int, int>, SpritePtr> cache;
    return cache;
}
}  // namespace

SpritePtr UIShapes::RoundedRect(int radius) {
    // Clamped before the lookup, so radius 0 and radius 1 share one sprite.
    radius = std::max(radius, 1);
    // A miss inserts a null pointer, and the reference lets the new sprite be stored straight into
    // the map.
    SpritePtr& s = Cache()[{0, radius, 0}];
    if (!s) {
        const int size = radius * 2 + 2;
        const glm::vec2 c(size * 0.5f);
        s = Make(
            size, [&](glm::vec2 p) { return 0.5f - RoundedBox(p, c, c, static_cast<float>(radius)); }, "RoundedRect");
    }
    return s;
}

SpritePtr UIShapes::Shadow(int radius, int blur) {
    radius = std::max(radius, 1);
    blur = std::max(blur, 1);
    SpritePtr& s = Cache()[{1, radius, blur}];
    if (!s) {
        const int size = (radius + blur) * 2 + 2;
        const glm::vec2 c(size * 0.5f);
        // The box is smaller than the picture by the blur on each side, which leaves room for the
        // tail.
        const glm::vec2 half = c - glm::vec2(static_cast<float>(blur));
        s = Make(
            size,
            [&](glm::vec2 p) {
                const float d = RoundedBox(p, c, half, static_cast<float>(radius));
                // With blur = 6, t goes from 0 at 3 pixels inside the edge to 1 at 6 pixels
                // outside it.
                const float t = std::clamp((d + blur * 0.5f) / (blur * 1.5f), 0.0f, 1.0f);
                return (1.0f - t) * (1.0f - t) * (1.0f - t);  // a soft tail that fades to nothing
            },
            "Shadow");
    }
    return s;
}

SpritePtr UIShapes::RoundedFrame(int radius, int thickness) {
    radius = std::max(radius, 1);
    SpritePtr& s = Cache()[{2, radius, thickness}];
    if (!s) {
        const int size = radius * 2 + 2;
        const glm::vec2 c(size * 0.5f);
        s = Make(
            size,
            [&](glm::vec2 p) {
                const float d = RoundedBox(p, c, c, static_cast<float>(radius));
                // The lower of the outer and inner edge's coverage wins. With thickness 2, d = -1
                // gives 1.5 (solid), d = -2 gives 0.5, and d = -4 gives -1.5 (clear).
                return std::min(0.5f - d, 0.5f + d + static_cast<float>(thickness));
            },
            "RoundedFrame");
    }
    return s;
}

SpritePtr UIShapes::Circle(int radius) {
    radius = std::max(radius, 1);
    SpritePtr& s = Cache()[{3, radius, 0}];
    if (!s) {
        const int size = radius * 2 + 2;
        const glm::vec2 c(size * 0.5f);
        s = Make(
            size, [&](glm::vec2 p) { return 0.5f - (glm::length(p - c) - radius); }, "Circle");
    }
    return s;
}

// RoundedRect(8) is 18 pixels wide, so its border is (18 - 2) / 2 = 8; a missing sprite or texture
// gives 0.
float UIShapes::BorderOf(const SpritePtr& sprite) {
    // Every shape is a square of the border on each side around a two-pixel middle.
    return sprite && sprite->texture ? (static_cast<float>(sprite->texture->width()) - 2.0f) * 0.5f : 0.0f;
}

}  // namespace rf
