#pragma once
#include <optional>
#include <vector>

#include "engine/core/Random.h"

// Weighted random picks.
class RandomUtils {
public:
    // r = a random float in [0, 1] × total (given, or the sum of the biases); the item at the
    // first index where r ≤ the running sum of biases, else the last item.
    // Warning: `items` must not be empty.
    template <class T>
    static const T& BiasedRandomListItem(const std::vector<T>& items, const std::vector<float>& biases,
                                         std::optional<float> totalBias = std::nullopt) {
        float total = 0.0f;
        if (totalBias) {
            total = *totalBias;
        } else {
            for (float b : biases) total += b;
        }
        const float r = rf::Random::value() * total;
        float running = 0.0f;
        for (size_t i = 0; i < biases.size() && i < items.size(); ++i) {
            running += biases[i];
            if (r <= running) return items[i];
        }
        return items.back();
    }
};
