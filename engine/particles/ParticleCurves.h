#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace rf {

namespace detail {
// Linear interpolation through keys sorted by time, holding the end values. Inline: it
// runs per particle per frame, and a call returning a vec4 costs more than the maths.
template <class Key, class V>
inline V EvaluateKeys(const std::vector<Key>& keys, float t, V none, V Key::*field) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return keys.front().*field;
    if (t >= keys.back().time) return keys.back().*field;
    // A handful of keys per curve: a linear scan beats a binary search.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return a.*field + (b.*field - a.*field) * f;
}
}  // namespace detail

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
    glm::vec4 Evaluate(float t) const { return detail::EvaluateKeys(keys, t, glm::vec4(1.0f), &Key::color); }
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
    float Evaluate(float t) const { return detail::EvaluateKeys(keys, t, 1.0f, &Key::value); }
};

}  // namespace rf
