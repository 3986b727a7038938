#pragma once
#include <algorithm>
#include <cmath>

namespace rf {

// Small numeric helpers used across the game.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
    // Interpolates with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Rounds halves to the even neighbour (2.5 → 2, 3.5 → 4).
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
    }
    // Smooth 2D gradient noise in [0, 1]; equal inputs give equal outputs, and whole
    // coordinates give 0.5.
    static float PerlinNoise(float x, float y);
};

}  // namespace rf
