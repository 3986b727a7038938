// The ball's streak, its smashing of layers and danger sectors, the power states that absorb
// a danger contact, and the velocity requests.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/game/tower/BallFixture.h"

namespace {

using rftest::BallFixture;

struct StreakCase {
    int level;
    std::vector<int> inRow;  // scoreInRow before the first pass and after each of three
};

class BallStreakTest : public BallFixture, public ::testing::WithParamInterface<StreakCase> {};
class BallContactTest : public BallFixture {};

// Each pass adds L + 1; the third pass in a row takes the streak over T = 3L + 3, raises
// OnFeverStart once, and the next contact smashes that layer instead of bouncing.
TEST_P(BallStreakTest, ThreePassesStartTheStreakAndTheNextContactSmashes) {
    const StreakCase& c = GetParam();
    Begin(c.level);
    int starts = 0, ends = 0;
    auto s1 = ball->OnFeverStart.Add([&] { ++starts; });
    auto s2 = ball->OnFeverEnd.Add([&] { ++ends; });
    EXPECT_EQ(ball->scoreInRow, c.inRow[0]);
    int expectedScore = 0;
    for (int i = 0; i < 3; ++i) {
        expectedScore += ball->scoreInRow;
        DropBelow(i);
        EXPECT_EQ(ball->scoreInRow, c.inRow[static_cast<size_t>(i) + 1]) << "pass " << i + 1;
        EXPECT_EQ(starts, i == 2 ? 1 : 0) << "pass " << i + 1;
    }
    EXPECT_EQ(mc::score, expectedScore);
    EXPECT_EQ(ball->currentPlatformId, 3);
    EXPECT_TRUE(ball->m_OnFever);

    rf::GameObject* next = Layer(3);
    const int scoreBefore = mc::score;
    Touch(*Piece(*next));
    EXPECT_EQ(ball->currentPlatformId, 4) << "the touched layer is smashed";
    EXPECT_EQ(mc::score, scoreBefore + c.inRow[3]) << "the smash scores the streak";
    EXPECT_EQ(ball->scoreInRow, c.level + 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ball->m_OnFever);
    EXPECT_TRUE(ball->setUpvelocity) << "a smash with a bounce throws the ball up";
    EXPECT_TRUE(ball->hadStreak());
    Frames(70);
    EXPECT_FALSE(next->activeSelf()) << "the smashed layer fell apart and was hidden";
}

INSTANTIATE_TEST_SUITE_P(Levels, BallStreakTest,
                         ::testing::Values(StreakCase{0, {1, 2, 3, 4}}, StreakCase{2, {1, 4, 7, 10}},
                                           StreakCase{4, {1, 6, 11, 16}}));

// A bounce ends the streak: the next passes start again from L + 1.
TEST_F(BallContactTest, ABounceResetsTheStreak) {
    Begin(0);
    DropBelow(0);
    DropBelow(1);
    EXPECT_EQ(ball->scoreInRow, 3);
    Touch(*Piece(*Layer(2)));
    EXPECT_EQ(ball->scoreInRow, 1);
    EXPECT_EQ(ball->currentPlatformId, 2) << "an ordinary bounce smashes nothing";
    EXPECT_EQ(ball->bounces(), 1);
    EXPECT_TRUE(ball->setUpvelocity);
    EXPECT_EQ(ball->previousDecals.size(), 1u) << "the bounce left a splash";
}

// A danger contact: with the streak it is smashed; with a shield it is absorbed and the
// shield spent; in fever it is absorbed and the fever goes on; otherwise the level fails.
TEST_F(BallContactTest, ADangerContactFailsUnlessStreakShieldOrFeverAbsorbIt) {
    Begin(0);
    DropBelow(0);
    DropBelow(1);
    DropBelow(2);
    ASSERT_GT(ball->scoreInRow, 3);
    Touch(*Tagged(*Layer(3), "Fail"));
    EXPECT_EQ(ball->currentPlatformId, 4) << "the streak smashed the danger's layer";
    EXPECT_TRUE(ball->isActive);
    EXPECT_NE(Phase(), GamePhase::FAILURE);

    ball->Shield();
    ASSERT_TRUE(ball->isInShield);
    Touch(*Tagged(*Layer(4), "Fail"));
    EXPECT_FALSE(ball->isInShield) << "the shield is spent";
    EXPECT_EQ(ball->currentPlatformId, 5);
    EXPECT_TRUE(ball->isActive);

    ball->Fever();
    ASSERT_TRUE(ball->isInFever);
    Touch(*Tagged(*Layer(5), "Fail"));
    EXPECT_TRUE(ball->isInFever) << "fever is not spent by a danger";
    EXPECT_EQ(ball->currentPlatformId, 6);
    EXPECT_TRUE(ball->isActive);
    EXPECT_NE(Phase(), GamePhase::FAILURE);

    Frames(5 * 60 + 2);
    EXPECT_FALSE(ball->isInFever) << "fever lasts five seconds";
    Touch(*Tagged(*Layer(6), "Fail"));
    EXPECT_EQ(Phase(), GamePhase::FAILURE);
    EXPECT_FALSE(ball->isActive);
}

// ForceDestroy never smashes the goal, and a boost running out near the bottom stops at it.
TEST_F(BallContactTest, TheGoalIsNeverSmashed) {
    Begin(0);
    const int goal = LayerCount() - 1;
    rf::GameObject* finish = Layer(goal);
    ball->currentPlatformId = goal;
    ball->ForceDestroy(nullptr, true);
    EXPECT_EQ(ball->currentPlatformId, goal);

    ball->currentPlatformId = goal - 2;
    ball->Boost();
    EXPECT_TRUE(ball->isInBoost);
    Frames(60);
    EXPECT_FALSE(ball->isInBoost) << "five steps of 0.15 s";
    EXPECT_EQ(ball->currentPlatformId, goal) << "two layers smashed, then the goal is left";
    Frames(70);
    EXPECT_TRUE(finish->activeSelf());
    for (rf::Transform* child : finish->transform().children()) {
        if (auto* c = child->gameObject().GetComponent<rf::Collider>()) {
            EXPECT_TRUE(c->enabled());
        }
    }
    EXPECT_TRUE(ball->hadBoost());
}

// One velocity request per frame, the highest first: bounce, small, big, push down.
TEST_F(BallContactTest, SeveralVelocityRequestsApplyOnePerFrameByPriority) {
    Begin(0, "GAME_NORMAL", false);
    ball->transform().SetPosition({0.0f, 200.0f, -3.75f});  // in the air, nothing to touch
    ball->setUpvelocityDown = true;
    ball->setBigBounceVelocity = true;
    ball->setUpvelocity = true;
    ball->setSmallBounceVelocity = true;
    const float g = rf::Physics::gravity.y / 60.0f;  // one step of gravity after the request
    const float expected[] = {60.0f, 25.0f, 460.0f, -60.0f};
    for (float v : expected) {
        Frames(1);
        EXPECT_NEAR(body->velocity.y, v + g, 1e-3f);
    }
    EXPECT_FALSE(ball->setUpvelocity || ball->setSmallBounceVelocity || ball->setBigBounceVelocity ||
                 ball->setUpvelocityDown);
}

// Tags that only throw the ball: "Breakable" throws it high, "sticky" barely.
TEST_F(BallContactTest, BreakableAndStickyContactsOnlyThrowTheBall) {
    Begin(0);
    Touch(*Tagged(*Layer(0), "Breakable"));
    EXPECT_TRUE(ball->setBigBounceVelocity);
    Touch(*Tagged(*Layer(0), "sticky"));
    EXPECT_TRUE(ball->setSmallBounceVelocity);
    EXPECT_FALSE(ball->setUpvelocity);
    EXPECT_EQ(ball->bounces(), 0);
}

}  // namespace
