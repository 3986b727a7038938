/*
 * Checks the easing curves from several sides: exact end values and clamping, known values at the
 * midpoint, mirror relations within a family, and names that parse back. The curve tests go
 * through Evaluate(ease, t), and AllEases() supplies the list behind the end, midpoint and name
 * tests. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/tween/Ease.h"

namespace rf {
namespace {

// The ends are compared without a tolerance, so a curve that computes 0.999999 at t = 1 fails. NaN
// has to give the start value; ordered comparisons with NaN are false, so a clamp built on them
// can let it through.
TEST(EaseTest, EveryEaseLandsExactlyOnItsEndsAndClampsOutsideThem) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, HalfwayValuesFollowTheStandardCurves) {
    const float s = 1.70158f;
    // InBack is t * t * ((s + 1) * t - s). At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about
    // -0.0877, so the curve dips below its start and OutBack overshoots to about 1.0877.
    const float backIn = 0.25f * ((s + 1.0f) * 0.5f - s);
    struct Case {
        Ease ease;
        float half;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InSine, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InQuart, 0.0625f},
        {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},
        {Ease::InQuint, 0.03125f},
        {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},
        {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},
        {Ease::InCirc, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f},
        {Ease::InBack, backIn},
        {Ease::OutBack, 1.0f - backIn},
        {Ease::InOutBack, 0.5f},
        {Ease::InElastic, -0.015625f},
        {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},
        {Ease::InBounce, 0.234375f},
        {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    std::set<Ease> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-4f);
        covered.insert(c.ease);
    }
    // The set drops repeats, so a duplicated row cannot hide an ease without one. An ease added to
    // AllEases() needs a row above.
    EXPECT_EQ(covered.size(), AllEases().size());
}

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    // Out(t) = 1 - In(1 - t) and InOut(t) = 1 - InOut(1 - t): catches a family wired to the
    // wrong curve anywhere along it, not just at the midpoint.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(EaseName(f[0]));
        for (float t : {0.1f, 0.3f, 0.45f, 0.8f, 0.95f}) {
            // For Quad at t = 0.3, Out gives 0.51 and In(0.7) gives 0.49, so both sides are 0.51.
            EXPECT_NEAR(Evaluate(f[1], t), 1.0f - Evaluate(f[0], 1.0f - t), 1e-4f) << "t=" << t;
            EXPECT_NEAR(Evaluate(f[2], t), 1.0f - Evaluate(f[2], 1.0f - t), 1e-4f) << "t=" << t;
        }
        EXPECT_LT(Evaluate(f[0], 0.3f), Evaluate(f[1], 0.3f));  // In starts slow, Out starts fast
    }
}

TEST(EaseTest, NamesReadBackIgnoringCaseAndUnknownTextIsRejected) {
    for (Ease ease : AllEases()) {
        EXPECT_EQ(ParseEase(EaseName(ease)), ease) << EaseName(ease);
    }
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(ParseEase("inoutback"), Ease::InOutBack);
    // The whole text has to match: an inner space, a trailing letter, a missing direction or an
    // extra prefix is enough to reject it.
    for (const char* bad : {"", "Out Quad", "OutQuadx", "Quad", "EaseOutQuad"}) {
        EXPECT_FALSE(ParseEase(bad).has_value()) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace rf
