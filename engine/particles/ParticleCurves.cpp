/*
 * Puts gradient and curve keys in the time order that EvaluateKeys needs.
 */
#include "engine/particles/ParticleCurves.h"

#include <algorithm>

namespace rf {

namespace {
template <class Key>
void SortKeys(std::vector<Key>& keys) {
    // Stable, so two keys at one time keep their order and form a step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

Gradient::Gradient(std::vector<Key> k) : keys(std::move(k)) {
    SortKeys(keys);
}

Curve::Curve(std::vector<Key> k) : keys(std::move(k)) {
    SortKeys(keys);
}

}  // namespace rf
