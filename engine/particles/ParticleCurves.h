#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace rf {

// A value drawn per particle: `min` when both ends are equal, otherwise uniformly in
// [min, max].
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads as one number
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    bool IsConstant() const { return min == max; }
};

// A colour gradient over [0, 1]: keys sorted by time, linear between them, held beyond the
// ends. No keys means white.
struct Gradient {
    struct Key {
        float time;
        glm::vec4 color;
    };
    std::vector<Key> keys;

    Gradient() = default;
    explicit Gradient(std::vector<Key> k);
    glm::vec4 Evaluate(float t) const;
};

// A float curve over [0, 1]: keys sorted by time, linear between them, held beyond the
// ends. No keys means 1.
struct Curve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;

    Curve() = default;
    explicit Curve(std::vector<Key> k);
    float Evaluate(float t) const;
};

}  // namespace rf
