#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace rf;
using rftest::PhysicsFixture;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kEps = 2e-3f;

class ContinuousDetectionTest : public PhysicsFixture {
protected:
    void Fresh() {
        engine.reset();
        EngineFixture::SetUp();
        journal.lines.clear();
    }
};

// The game's worst throws cover ~7.7 units a step; no speed, start height, step phase or
// layer thickness lets the ball through a layer, from above or from below.
TEST_F(ContinuousDetectionTest, FastBallNeverTunnelsThroughALayer) {
    const float speeds[] = {30.0f, 120.0f, 460.0f, 1000.0f};
    const float gaps[] = {0.05f, 3.3f, 17.77f};
    const float phases[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.999f};
    const float thicknesses[] = {1.0f, 0.1f};
    for (float thickness : thicknesses)
        for (float speed : speeds)
            for (float gap : gaps)
                for (float phase : phases)
                    for (int dir : {-1, 1}) {
                        Fresh();
                        // Thrown up from below, gravity would stop the slow throws short.
                        Physics::gravity = {0.0f, dir < 0 ? -140.0f : 0.0f, 0.0f};
                        const float face = thickness * 0.5f;
                        const float startY =
                            -static_cast<float>(dir) * (face + kBallRadius + gap + phase * speed * kDt);
                        MakeSector(-30.0f, 30.0f, 0.0f, "Breakable", nullptr, thickness);
                        Ball ball = MakeBall(startY, static_cast<float>(dir) * speed);
                        SCOPED_TRACE(testing::Message() << "speed " << speed << " gap " << gap << " phase " << phase
                                                        << " dir " << dir << " thickness " << thickness);
                        float worst = dir < 0 ? 1e9f : -1e9f;
                        for (int f = 0; f < 40 && ball.probe->enters == 0; ++f) {
                            Frames(1);
                            const float y = ball.object->transform().position().y;
                            worst = dir < 0 ? std::min(worst, y) : std::max(worst, y);
                        }
                        ASSERT_EQ(ball.probe->enters, 1);
                        EXPECT_EQ(ball.probe->last.tag, "Breakable");
                        EXPECT_NEAR(ball.probe->last.normal.y, static_cast<float>(-dir), 1e-4f);
                        if (dir < 0) {
                            EXPECT_GE(worst, face + kBallRadius - kEps);
                        } else {
                            EXPECT_LE(worst, -face - kBallRadius + kEps);
                        }
                        EXPECT_LT(std::fabs(ball.probe->last.point.y - static_cast<float>(-dir) * face), kEps);
                    }
}

TEST_F(ContinuousDetectionTest, BallAboveAGapFallsThroughUntouched) {
    Physics::gravity = {0.0f, -140.0f, 0.0f};
    // Sectors everywhere except 90 degrees around the ball's angle.
    MakeSector(45.0f, 180.0f, 0.0f);
    MakeSector(180.0f, 315.0f, 0.0f, "Fail");
    Ball ball = MakeBall(4.0f, -460.0f);
    Frames(10);
    EXPECT_LT(ball.object->transform().position().y, -20.0f);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(ContinuousDetectionTest, SectorsFollowTheTurnedAndScaledTower) {
    Physics::gravity = {0.0f, -140.0f, 0.0f};
    GameObject* tower = Make("Tower");
    MakeSector(-20.0f, 20.0f, 0.0f, "Breakable", &tower->transform());

    // Turned away: the ball falls past.
    tower->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Ball first = MakeBall(3.0f);
    Frames(30);
    EXPECT_EQ(first.probe->enters, 0);
    EXPECT_LT(first.object->transform().position().y, -3.0f);
    Destroy(first.object);

    // Turned back: it lands on the top face.
    tower->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Ball ball = MakeBall(3.0f);
    Frames(30);
    EXPECT_EQ(ball.probe->enters, 1);
    EXPECT_NEAR(ball.object->transform().position().y, 0.5f + kBallRadius, kEps);

    // Turning a little keeps the ball on the same sector: no new touch.
    for (int i = 1; i <= 10; ++i) {
        tower->transform().SetLocalEulerAngles({0.0f, static_cast<float>(i), 0.0f});
        Frames(1);
    }
    EXPECT_EQ(ball.probe->enters, 1);
    EXPECT_EQ(ball.probe->exits, 0);

    // Turning the tower under the resting ball takes the sector away: exit, and it falls.
    tower->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Frames(30);
    EXPECT_EQ(ball.probe->exits, 1);
    EXPECT_LT(ball.object->transform().position().y, -3.0f);
    Destroy(ball.object);

    // A uniformly scaled tower scales radii and thickness: top face at 0.4.
    tower->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    tower->transform().SetLocalScale(glm::vec3(0.8f));
    Ball small = MakeBall(3.0f);
    Frames(30);
    EXPECT_EQ(small.probe->enters, 1);
    EXPECT_NEAR(small.object->transform().position().y, 0.4f + kBallRadius, kEps);
}

// Colliders are filed in their root's frame: moving the whole tower, one piece inside it, or
// moving a piece to another tower must all be seen.
TEST_F(ContinuousDetectionTest, PiecesFollowTheirTowerAndTheirOwnMoves) {
    Physics::gravity = {0.0f, -140.0f, 0.0f};
    GameObject* tower = Make("Tower");
    GameObject* layer = Make("Layer", &tower->transform());
    RingSectorCollider* piece = MakeSector(-20.0f, 20.0f, 0.0f, "Breakable", &layer->transform());
    Ball ball = MakeBall(2.0f);
    Frames(30);
    ASSERT_NEAR(ball.object->transform().position().y, 0.75f, kEps);

    // The whole tower sinks by 5: the ball follows it down and lands again.
    tower->transform().SetPosition({0.0f, -5.0f, 0.0f});
    Frames(40);
    EXPECT_NEAR(ball.object->transform().position().y, -4.25f, kEps);
    EXPECT_EQ(ball.probe->enters, 2);

    // The piece alone flies off sideways (a breaking layer): the ball falls.
    piece->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    Frames(20);
    EXPECT_LT(ball.object->transform().position().y, -8.0f);

    // Moved under another tower, right below the fast ball: it stops it in that very step
    // (with enough other pieces that no background check could find it in time).
    for (int i = 0; i < 400; ++i)
        MakeSector(0.0f, 10.0f, 100.0f + static_cast<float>(i), "Breakable", &layer->transform());
    GameObject* other = Make("Other");
    other->transform().SetPosition({0.0f, -40.0f, 0.0f});
    Frames(1);
    piece->transform().SetParent(&other->transform(), false);
    piece->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    ball.object->transform().SetPosition({0.0f, -37.0f, kBallRho});
    ball.body->velocity = {0.0f, -460.0f, 0.0f};
    Frames(1);
    EXPECT_NEAR(ball.object->transform().position().y, -39.25f, kEps);
    EXPECT_EQ(ball.probe->enters, 3);

    // Tearing a tower down with its pieces leaves the world consistent.
    Destroy(other);
    Frames(10);
    EXPECT_EQ(engine->physics().colliderCount(), 401u);
    EXPECT_LT(ball.object->transform().position().y, -40.0f);
}

// Edges and sides: the ball meets the curved and the flat faces where their geometry says.
TEST_F(ContinuousDetectionTest, EdgesAndSidesAreHitWhereTheyAre) {
    const float r = kBallRadius;
    const float a1 = glm::radians(20.0f);
    const glm::vec3 u(std::sin(a1), 0.0f, std::cos(a1));   // direction of the end angle
    const glm::vec3 w(std::cos(a1), 0.0f, -std::sin(a1));  // out of the sector across that side
    const float s60 = std::sqrt(3.0f) * 0.5f;
    struct Case {
        const char* name;
        glm::vec3 start, velocity;
        glm::vec3 impactCenter, normal;
    } cases[] = {
        {"outer rim from above", {0, 5, 3 + 0.5f * r}, {0, -460, 0}, {0, 0.5f + s60 * r, 3 + 0.5f * r}, {0, s60, 0.5f}},
        {"side edge from above",
         2.0f * u + 0.5f * r * w + glm::vec3(0, 5, 0),
         {0, -460, 0},
         2.0f * u + 0.5f * r * w + glm::vec3(0, 0.5f + s60 * r, 0),
         0.5f * w + glm::vec3(0, s60, 0)},
        {"outer face sideways", {0, 0, 6}, {0, 0, -460}, {0, 0, 3 + r}, {0, 0, 1}},
        {"flat side sideways", 2.0f * u + 4.0f * w, -460.0f * w, 2.0f * u + r * w, w},
        {"inner face from the hole", {0, 0.2f, 0.1f}, {0, 0, 100}, {0, 0.2f, 1 - r}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Fresh();
        Physics::gravity = glm::vec3(0.0f);
        SCOPED_TRACE(c.name);
        MakeSector(-20.0f, 20.0f, 0.0f);
        Ball ball = MakeBall(0.0f, 0.0f, false);
        ball.object->transform().SetPosition(c.start);
        ball.body->velocity = c.velocity;
        Frames(2);
        ASSERT_EQ(ball.probe->enters, 1);
        const Collision& hit = ball.probe->last;
        const glm::vec3 center = hit.point + hit.normal * r;
        EXPECT_LT(glm::length(center - c.impactCenter), kEps) << center.x << " " << center.y << " " << center.z;
        EXPECT_LT(glm::length(hit.normal - glm::normalize(c.normal)), 5e-3f);
    }
}

TEST_F(ContinuousDetectionTest, ShapeFieldsChangedAtRunTimeTakeEffect) {
    RingSectorCollider* s = MakeSector(-20.0f, 20.0f, 0.0f);
    s->outerRadius = 1.5f;  // short of the ball's column
    Ball ball = MakeBall(3.0f);
    Frames(2);
    s->outerRadius = 3.0f;  // grown under the falling ball
    Frames(60);
    EXPECT_EQ(ball.probe->enters, 1);
    EXPECT_NEAR(ball.object->transform().position().y, 0.5f + kBallRadius, kEps);
}

TEST_F(ContinuousDetectionTest, BallJustBeyondTheRimFallsPast) {
    MakeSector(-20.0f, 20.0f, 0.0f);
    Ball ball = MakeBall(5.0f, -460.0f);
    ball.object->transform().SetPosition({0.0f, 5.0f, 3.0f + kBallRadius + 0.01f});
    Frames(5);
    EXPECT_EQ(ball.probe->enters, 0);
    EXPECT_LT(ball.object->transform().position().y, -20.0f);
}

// A step against a 100-layer tower looks at the pieces near the ball only, turning or not.
TEST_F(ContinuousDetectionTest, StepLooksOnlyAtNearbyLayers) {
    Physics::gravity = {0.0f, -140.0f, 0.0f};
    GameObject* tower = Make("Tower");
    for (int layer = 0; layer < 100; ++layer) {
        for (int s = 1; s < 8; ++s) {
            const float a = 45.0f * static_cast<float>(s) - 22.5f;
            MakeSector(a, a + 45.0f, -4.0f * static_cast<float>(layer), "Breakable", &tower->transform());
        }
    }
    Ball ball = MakeBall(-200.0f, -460.0f);
    for (int f = 0; f < 10; ++f) {
        tower->transform().SetLocalEulerAngles({0.0f, static_cast<float>(f), 0.0f});
        Frames(1);
        EXPECT_LE(engine->physics().lastStepShapeTests(), 24) << f;
    }
    EXPECT_GT(engine->physics().lastStepShapeTests(), 0);       // it did meet the sectors beside its path
    EXPECT_LT(ball.object->transform().position().y, -260.0f);  // down the gap column, untouched
    EXPECT_EQ(ball.probe->enters, 0);
}

// The ball bouncing down a turning tower, twice: the same positions and the same events.
TEST_F(ContinuousDetectionTest, SameInputsGiveTheSameRun) {
    auto run = [this] {
        Fresh();
        Physics::gravity = {0.0f, -140.0f, 0.0f};
        GameObject* tower = Make("Tower");
        for (int layer = 0; layer < 20; ++layer) {
            const float gapAt = static_cast<float>(layer * 37 % 360);
            MakeSector(gapAt + 40.0f, gapAt + 320.0f, -4.0f * static_cast<float>(layer), "Breakable",
                       &tower->transform());
        }
        Ball ball = MakeBall(3.0f);
        std::vector<float> trace;
        int seen = 0;
        for (int f = 0; f < 240; ++f) {
            tower->transform().SetLocalEulerAngles({0.0f, static_cast<float>(f) * 3.0f, 0.0f});
            Frames(1);
            if (ball.probe->enters > seen) ball.body->velocity.y = 30.0f;  // the game's bounce
            seen = ball.probe->enters;
            trace.push_back(ball.object->transform().position().y);
        }
        return std::make_pair(trace, journal.lines);
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    EXPECT_FALSE(first.second.empty());
}

}  // namespace
