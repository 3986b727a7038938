#include "engine/core/Random.h"

namespace rf {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint64_t x = seed;
    s_State[0] = SplitMix(x);
    s_State[1] = SplitMix(x);
}

uint32_t Random::NextUInt() {
    // xorshift128+: small, fast and good enough for gameplay draws.
    uint64_t s1 = s_State[0];
    const uint64_t s0 = s_State[1];
    s_State[0] = s0;
    s1 ^= s1 << 23;
    s_State[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((s_State[1] + s0) >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace rf
