#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <optional>

#include "content/bot/AimPlanner.h"

namespace {

using content::Aim;
using content::AimRequest;
using content::LayerProfile;
using content::Surface;

struct Span {
    float from, to;
    Surface s;
};

// A layer of `fill` with the given spans painted over it (world degrees, may wrap).
LayerProfile Layer(Surface fill, std::initializer_list<Span> spans) {
    LayerProfile p;
    p.bins.fill(fill);
    for (const Span& sp : spans) {
        for (int a = static_cast<int>(sp.from); a < static_cast<int>(sp.to); ++a)
            p.bins[static_cast<size_t>(a % 360)] = sp.s;
    }
    p.hasRing = true;
    return p;
}

// Where the ball's centre sits on the layer after the turn.
float Spot(const AimRequest& r, const Aim& a) {
    return content::WrapDegrees(r.ballAngle - a.turn);
}

TEST(AimPlannerTest, TurnsTheNearestGapTheBallFitsThroughUnderIt) {
    const LayerProfile layer = Layer(Surface::Solid, {{100, 160, Surface::Gap}, {300, 320, Surface::Danger}});
    AimRequest r;
    r.next = &layer;
    r.ballAngle = 180.0f;
    r.halfWidth = 10.0f;
    const Aim aim = content::PlanAim(r);
    EXPECT_EQ(aim.lands, Surface::Gap);
    // The whole ball (±10°) is inside the gap, with some room.
    EXPECT_GE(Spot(r, aim), 112.0f);
    EXPECT_LE(Spot(r, aim), 148.0f);
    EXPECT_EQ(content::Landing(layer, Spot(r, aim), r.halfWidth), Surface::Gap);
}

// When no gap lets the ball through, the aim is a solid spot with room from the danger;
// never a danger spot while a safe one exists.
TEST(AimPlannerTest, WithoutAPassableGapItAimsAtSolidAwayFromDanger) {
    struct Case {
        const char* name;
        LayerProfile layer;
        float ballAngle;
    };
    const Case cases[] = {
        // A gap narrower than the ball, with danger on both sides, right under the ball.
        {"narrow gap between dangers",
         Layer(Surface::Solid, {{150, 170, Surface::Danger}, {170, 180, Surface::Gap}, {180, 200, Surface::Danger}}),
         175.0f},
        // No gap at all; the ball is over danger now.
        {"no gap, over danger", Layer(Surface::Solid, {{160, 200, Surface::Danger}}), 180.0f},
        // Mostly danger with one narrow solid strip far away.
        {"one strip left", Layer(Surface::Danger, {{20, 60, Surface::Solid}}), 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimRequest r;
        r.next = &c.layer;
        r.ballAngle = c.ballAngle;
        r.halfWidth = 8.0f;
        const Aim aim = content::PlanAim(r);
        EXPECT_EQ(aim.lands, Surface::Solid);
        const float spot = Spot(r, aim);
        for (float a = spot - r.halfWidth; a <= spot + r.halfWidth; a += 1.0f) {
            EXPECT_NE(c.layer.At(a), Surface::Danger) << "ball edge at " << a;
        }
    }
}

TEST(AimPlannerTest, GoalNeedsNoTurnAndAnAllDangerRingIsTheOnlyChoice) {
    const LayerProfile goal = Layer(Surface::Goal, {});
    AimRequest r;
    r.next = &goal;
    Aim aim = content::PlanAim(r);
    EXPECT_EQ(aim.lands, Surface::Goal);
    EXPECT_FLOAT_EQ(aim.turn, 0.0f);

    const LayerProfile doom = Layer(Surface::Danger, {});
    r.next = &doom;
    aim = content::PlanAim(r);
    EXPECT_EQ(aim.lands, Surface::Danger);
}

// Two gaps equally far: the layer after decides (a gap below beats danger below), and
// without it the previous plan does.
TEST(AimPlannerTest, TiesAreBrokenByTheLayerAfterThenByThePreviousPlan) {
    const LayerProfile next = Layer(Surface::Solid, {{120, 160, Surface::Gap}, {200, 240, Surface::Gap}});
    const LayerProfile after = Layer(Surface::Solid, {{110, 170, Surface::Danger}, {190, 250, Surface::Gap}});
    AimRequest r;
    r.next = &next;
    r.after = &after;
    r.ballAngle = 180.0f;
    r.halfWidth = 8.0f;
    Aim aim = content::PlanAim(r);
    EXPECT_EQ(aim.lands, Surface::Gap);
    EXPECT_GT(Spot(r, aim), 200.0f) << "the gap over the lower gap";

    r.after = nullptr;
    for (float previous : {40.0f, -40.0f}) {
        r.previousTurn = previous;
        aim = content::PlanAim(r);
        EXPECT_EQ(aim.lands, Surface::Gap);
        EXPECT_GT(aim.turn * previous, 0.0f) << "keeps turning the way it was going (" << previous << ")";
    }
}

TEST(AimPlannerTest, SweepsDangerSeesDangerPassingUnderTheBall) {
    const LayerProfile layer = Layer(Surface::Solid, {{140, 150, Surface::Danger}});
    // Ball at 180: turning by +20 brings spots 160..180 under it (no danger); +40 sweeps
    // down to 140 and meets it; turning the other way never does.
    EXPECT_FALSE(content::SweepsDanger(layer, 180.0f, 5.0f, 10.0f));
    EXPECT_TRUE(content::SweepsDanger(layer, 180.0f, 5.0f, 40.0f));
    EXPECT_FALSE(content::SweepsDanger(layer, 180.0f, 5.0f, -60.0f));
}

}  // namespace
