// Pickups entered by the ball, the level task modifiers and the tower's development keys.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/flow/TaskManager.h"
#include "game/tower/MainCamera.h"
#include "tests/game/tower/BallFixture.h"

namespace {

// Also the base of the parameterised task test below, which gets its scene and ball handles from
// here.
class BallPowerTest : public rftest::BallFixture {
protected:
    // A pickup of the tower's template, and its trigger volume.
    std::pair<rf::GameObject*, rf::Collider*> Pickup(const rf::Template& t) {
        // Returns the root, which is what gets hidden on pickup, together with the collider found
        // on it or below it, which is what OnTriggerEnter takes.
        rf::GameObject* pickup = rf::Instantiate(t, &base->transform());
        // Far above the tower, so the ball does not reach it by itself and the tests decide when
        // it is entered.
        pickup->transform().SetLocalPosition({0.0f, 500.0f, 0.0f});
        return {pickup, pickup->GetComponentInChildren<rf::Collider>()};
    }
};

TEST_F(BallPowerTest, PickupsEnterTheirPowerState) {
    Begin(0);
    auto [shield, shieldVolume] = Pickup(base->shield);
    ball->OnTriggerEnter(*shieldVolume);
    EXPECT_TRUE(ball->isInShield);
    EXPECT_FALSE(shield->activeSelf()) << "a picked shield is hidden";

    auto [fever, feverVolume] = Pickup(base->fever);
    ball->OnTriggerEnter(*feverVolume);
    EXPECT_TRUE(ball->isInFever);
    EXPECT_FALSE(fever->activeSelf());
    // No frame has run since the first fever pickup, so the fever is still on when the second one
    // is touched.
    auto [second, secondVolume] = Pickup(base->fever);
    ball->OnTriggerEnter(*secondVolume);
    EXPECT_TRUE(second->activeSelf()) << "a fever pickup touched in fever is ignored";

    auto [boost, boostVolume] = Pickup(base->boost);
    const int before = ball->currentPlatformId;
    ball->OnTriggerEnter(*boostVolume);
    EXPECT_TRUE(ball->isInBoost);
    EXPECT_TRUE(ball->m_OnFever);
    EXPECT_TRUE(boost->activeSelf()) << "the boost pickup stays";
    // Checked before any frame runs: the step happens inside OnTriggerEnter, not on a later
    // update.
    EXPECT_EQ(ball->currentPlatformId, before + 1) << "the first boost step smashes at once";

    auto [key, keyVolume] = Pickup(base->key);
    ball->OnTriggerEnter(*keyVolume);
    EXPECT_TRUE(Base::KeyPicked);
    EXPECT_TRUE(ball->hadShield() && ball->hadFever() && ball->hadBoost());
}

// One task and the values expected after UpdateParameters. A gravityY of -1 means the task leaves
// gravity alone, and a negative cameraRoll means the roll is not checked.
struct TaskCase {
    TASK_TYPE task;
    float gravityY;
    int direction;
    float cameraRoll;
};

class BallTaskTest : public BallPowerTest, public ::testing::WithParamInterface<TaskCase> {};

TEST_P(BallTaskTest, UpdateParametersAppliesTheTasksModifiers) {
    const TaskCase& c = GetParam();
    Begin(0);
    TaskManager* tasks = TaskManager::GetInstance();
    ASSERT_NE(tasks, nullptr);
    tasks->taskType = c.task;
    // The value is set by hand after Begin, so a row expecting -1 shows that UpdateParameters did
    // not write gravity at all.
    rf::Physics::gravity = {0.0f, -1.0f, 0.0f};  // what a task leaves unchanged stays so
    // The ball is marked as in a challenge and the task type is set before the call, as
    // UpdateParameters works from the state it finds.
    ball->isChallenge = true;
    ball->UpdateParameters();
    EXPECT_EQ(rf::Physics::gravity.y, c.gravityY);
    EXPECT_EQ(ball->direction, c.direction);
    if (c.cameraRoll >= 0.0f) {
        EXPECT_NEAR(MainCamera::Instance()->transform().localEulerAngles().z, c.cameraRoll, 1e-3f);
    }
    // The task is cleared so that it does not stay set in the manager after the test.
    tasks->taskType = TASK_TYPE::TASK_NONE;
}

// Reversing the camera also flips the direction, so that row expects both -1 and a roll of 180,
// while reversing the controls changes the direction alone.
INSTANTIATE_TEST_SUITE_P(Tasks, BallTaskTest,
                         ::testing::Values(TaskCase{TASK_TYPE::TASK_GRAVITY_HIGH, -210.0f, 1, -1.0f},
                                           TaskCase{TASK_TYPE::TASK_GRAVITY_LOW, -90.0f, 1, -1.0f},
                                           TaskCase{TASK_TYPE::TASK_REVERSE_CONTROLS, -1.0f, -1, -1.0f},
                                           TaskCase{TASK_TYPE::TASK_REVERSE_CAMERA, -1.0f, -1, 180.0f},
                                           TaskCase{TASK_TYPE::TASK_HIGH_SCORE, -140.0f, 1, 0.0f}));

// In a high-score task a revive-layer pass resets the streak to 1, not to L + 1; in a
// platforms task passes grow the streak but score only by smashing.
TEST_F(BallPowerTest, TaskScoringFollowsTheTaskType) {
    Begin(0);
    TaskManager* tasks = TaskManager::GetInstance();
    ball->isChallenge = true;
    tasks->taskType = TASK_TYPE::TASK_PLATFORMS;
    // At level 0 each pass adds 1 to the streak, taking it from 1 to 3, while the score stays at
    // 0.
    DropBelow(0);
    DropBelow(1);
    EXPECT_EQ(mc::score, 0);
    EXPECT_EQ(ball->scoreInRow, 3);
    // The smash is worth a single point here, not the streak value of 3.
    ball->ForceDestroy(nullptr, false);
    EXPECT_EQ(mc::score, 1);

    tasks->taskType = TASK_TYPE::TASK_PERFECTS;
    // The layer is taken from currentPlatformId because the smash above has already moved the
    // ball's count on by one.
    DropBelow(ball->currentPlatformId);  // scoreInRow 3: no point
    EXPECT_EQ(mc::score, 1);
    DropBelow(ball->currentPlatformId);  // scoreInRow 4: a perfect
    EXPECT_EQ(mc::score, 2);
    EXPECT_FALSE(ball->m_OnFever) << "no fever streak event in a task";
    tasks->taskType = TASK_TYPE::TASK_NONE;
}

// D wins, A enters fever, H enters shield (read by the tower every frame).
TEST_F(BallPowerTest, TheTowersDevelopmentKeysReachTheBall) {
    Begin(0);
    auto input = std::make_unique<rf::ScriptedInputSource>();
    // The raw pointer is kept before the move, since the engine owns the source afterwards and the
    // test still has to press keys on it.
    rf::ScriptedInputSource* keys = input.get();
    engine->input().SetSource(std::move(input));
    // Each key gets its own frame, because the tower polls the keys once per frame.
    keys->KeyDown(rf::Key::A);
    Frames(1);
    EXPECT_TRUE(ball->isInFever);
    keys->KeyDown(rf::Key::H);
    Frames(1);
    EXPECT_TRUE(ball->isInShield);
    // The winning key comes last, as it finishes the level and the two power states have to be
    // seen during play.
    keys->KeyDown(rf::Key::D);
    Frames(1);
    EXPECT_TRUE(ball->isLevelFinished);
    EXPECT_EQ(Phase(), GamePhase::SUCCESS);
    // The win stores the next level index: 0 becomes 1.
    EXPECT_EQ(store().GetInt("currentLevel"), 1);
}

}  // namespace
