#include "engine/particles/ParticleCurves.h"

#include <algorithm>

namespace rf {

namespace {
template <class Key, class V>
V EvaluateKeys(const std::vector<Key>& keys, float t, V none, V Key::*field) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return keys.front().*field;
    if (t >= keys.back().time) return keys.back().*field;
    // Few keys (a handful per curve): a linear scan beats a binary search.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return a.*field + (b.*field - a.*field) * f;
}

template <class Key>
void SortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

Gradient::Gradient(std::vector<Key> k) : keys(std::move(k)) {
    SortKeys(keys);
}

glm::vec4 Gradient::Evaluate(float t) const {
    return EvaluateKeys(keys, t, glm::vec4(1.0f), &Key::color);
}

Curve::Curve(std::vector<Key> k) : keys(std::move(k)) {
    SortKeys(keys);
}

float Curve::Evaluate(float t) const {
    return EvaluateKeys(keys, t, 1.0f, &Key::value);
}

}  // namespace rf
