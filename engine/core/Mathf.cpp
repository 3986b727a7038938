/*
 * Computes repeatable 2D gradient noise. The whole part of a point picks four hashed cell corners
 * from a fixed table, each corner's gradient is weighed against the offset from it, and the
 * results are blended with smoothed weights.
 */
#include "engine/core/Mathf.h"

#include <array>
#include <cstdint>

namespace rf {

namespace {
// A fixed permutation of 0..255, shuffled once from a constant seed, repeated twice so
// lookups never wrap.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        uint32_t s = 0x52494E47u;  // "RING"
        for (int i = 255; i > 0; --i) {
            // Unsigned arithmetic wraps at 32 bits, so the table is the same in every run.
            s = s * 1664525u + 1013904223u;
            const int j = static_cast<int>((s >> 8) % static_cast<uint32_t>(i + 1));
            std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
        }
        std::array<uint8_t, 512> t{};
        for (size_t i = 0; i < 512; ++i) t[i] = p[i & 255];
        return t;
    }();
    return table;
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join smoothly; 0.5 gives
// 0.125 * 4 = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of one of eight unit-ish gradients with the offset.
float Grad(uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    const auto& p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // Flooring before the mask keeps negative input continuous: -0.25 gives cell -1, which becomes
    // 255, with offset 0.75. The pattern repeats every 256 units.
    const size_t xi = static_cast<size_t>(static_cast<int64_t>(fx) & 255);
    const size_t yi = static_cast<size_t>(static_cast<int64_t>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    // The largest index is 255 + 255 + 1 = 511, the table's last entry.
    const uint8_t aa = p[p[xi] + yi];
    const uint8_t ab = p[p[xi] + yi + 1];
    const uint8_t ba = p[p[xi + 1] + yi];
    const uint8_t bb = p[p[xi + 1] + yi + 1];
    const float x1 = LerpUnclamped(Grad(aa, dx, dy), Grad(ba, dx - 1.0f, dy), u);
    const float x2 = LerpUnclamped(Grad(ab, dx, dy - 1.0f), Grad(bb, dx - 1.0f, dy - 1.0f), u);
    const float n = LerpUnclamped(x1, x2, v);  // within about [-1, 1]
    return Clamp01(n * 0.5f + 0.5f);
}

}  // namespace rf
