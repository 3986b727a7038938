#pragma once
#include <cstdint>

namespace rf {

// The engine's seeded random source. Integer ranges exclude the maximum, float ranges
// include it; an empty or inverted integer range yields the minimum. The numbers come from
// our own arithmetic over a fixed generator, so a seed gives the same draws everywhere.
class Random {
public:
    static void InitState(uint32_t seed);
    // In [min, max); min when max <= min.
    static int Range(int min, int max);
    // In [min, max], both ends reachable.
    static float Range(float min, float max);
    // In [0, 1], both ends reachable.
    static float value();
    // A raw 32-bit draw.
    static uint32_t NextUInt();

private:
    static inline uint64_t s_State[2] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull};
};

}  // namespace rf
