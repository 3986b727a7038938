/*
 * Checks the properties that callers of the random numbers, the noise and the integer rounding can
 * rely on. Random keeps its state behind static calls, so the random tests set a seed first and
 * give the same result on each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

using namespace rf;

TEST(RandomTest, IntegerRangesExcludeTheMaximumAndFloatRangesReachBothEnds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // With 2000 draws from four values, each of them has to turn up; a missing one would mean that
    // an end of the range is cut off.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives back the minimum instead of failing.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
}

TEST(RandomTest, ASeedRepeatsTheSameDraws) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}

TEST(NoiseTest, PerlinStaysInTheUnitRangeAndIsSmooth) {
    // Each starts at the opposite end of the unit range, so that the first sample already replaces
    // it.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float x = static_cast<float>(i) * 0.173f - 10.0f, y = static_cast<float>(j) * 0.211f - 20.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            // A step of 0.001 may change the value by 0.01 at most, which rules out jumps where
            // lattice cells meet.
            EXPECT_NEAR(n, Mathf::PerlinNoise(x + 0.001f, y), 0.01f);
        }
    }
    EXPECT_LT(lo, 0.25f);  // it uses the range, not a sliver of it
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole coordinates, which lands in the middle of the unit range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 8.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(1.5f, 2.5f), Mathf::PerlinNoise(1.5f, 2.5f));
}

TEST(MathfTest, RoundsHalvesToEven) {
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding away from
    // zero would give 3 and 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
}
