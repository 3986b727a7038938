// How a level ends on the ball: win, fail with its death, revive, skip and restart, and the
// keys each of them saves, against a real SQLite store where it matters.
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/TaskManager.h"
#include "game/screens/FailureView.h"
#include "tests/game/tower/BallFixture.h"

namespace {

class LevelOutcomeTest : public rftest::BallFixture {
protected:
    // Passes the first `n` layers (no streak: a contact after each two passes).
    void Pass(int n) {
        for (int i = 0; i < n; ++i) DropBelow(ball->currentPlatformId);
    }
    void FailHere() { Touch(*Tagged(*Layer(ball->currentPlatformId), "Fail")); }
};

TEST_F(LevelOutcomeTest, AWinSavesTheNextLevelTheBestScoreAndClearsTheFails) {
    UseSqliteStore();
    store().SetInt("FailsCount", 4);
    store().SetInt("bestScore", 1);
    Begin(4);
    std::vector<mc::LevelSummary> ended;
    auto sub = mc::OnLevelEnded.Add([&](const mc::LevelSummary& s) { ended.push_back(s); });
    Pass(2);
    const int runScore = mc::score;
    ASSERT_GT(runScore, 1);
    Touch(*Tagged(*Layer(ball->currentPlatformId), "Finish"));
    EXPECT_TRUE(ball->isLevelFinished);
    EXPECT_FALSE(ball->isActive);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(Phase(), GamePhase::SUCCESS);
    EXPECT_EQ(ball->levelText->text(), "Level 5 passed");
    EXPECT_EQ(ball->scoreInRow, 0);

    ball->Win(false, false);  // the depth win after the goal contact is ignored
    EXPECT_EQ(Base::currentLevel, 5);

    auto next = ReopenStore();
    EXPECT_EQ(next->GetInt("currentLevel"), 5);
    EXPECT_EQ(next->GetInt("FailsCount", -1), 0);
    EXPECT_EQ(next->GetInt("bestScore"), runScore);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].index, 4);
    EXPECT_EQ(ended[0].outcome, mc::Outcome::Win);
    EXPECT_EQ(ended[0].score, runScore);
    EXPECT_EQ(ended[0].layersPassed, 2);
}

TEST_F(LevelOutcomeTest, AFailSavesTheFailsTheRecordMarkAndTheBestScore) {
    UseSqliteStore();
    store().SetInt("FailsCount", 2);
    Begin(0);
    Pass(2);
    const int runScore = mc::score;
    FailHere();
    EXPECT_EQ(Phase(), GamePhase::FAILURE);
    EXPECT_FALSE(ball->isActive);
    EXPECT_EQ(ball->transform().localScale(), glm::vec3(2.3f, 1.7f, 2.3f)) << "squashed";
    EXPECT_EQ(ball->newRecord->text(), "NEW_RECORD\n" + std::to_string(runScore));
    Frames(31);
    EXPECT_FALSE(ball->bestUI->activeSelf()) << "after half a second";

    auto next = ReopenStore();
    EXPECT_EQ(next->GetInt("FailsCount"), 3);
    EXPECT_EQ(next->GetInt("NR.P"), 2);
    EXPECT_EQ(next->GetInt("NR.L", -1), 0);
    EXPECT_EQ(next->GetInt("bestScore"), runScore);
    EXPECT_EQ(next->GetInt("currentLevel"), 0) << "a fail never moves the level on";
}

TEST_F(LevelOutcomeTest, ARestartCountsTheSessionAndZeroesTheScore) {
    UseSqliteStore();
    Begin(0);
    Pass(1);
    ASSERT_GT(mc::score, 0);
    const int authored = ball->sessionsCount;
    GameManager::Instance()->RestartGame();
    EXPECT_EQ(mc::score, 0);
    EXPECT_EQ(ReopenStore()->GetInt("sessionsCount"), authored + 1);
    Frames(60);  // the interstitial closes and the scene reloads
    mc::Instance()->OnRestart();
    EXPECT_EQ(ReopenStore()->GetInt("sessionsCount"), authored + 2) << "counts on from the stored value";
}

// p = id × 100 / (layers − 1), truncated; 0 on the first layer and never 100.
TEST_F(LevelOutcomeTest, TheFailPercentageIsTruncatedAndNeverComplete) {
    Begin(0);
    // Each revive inserts a layer, so every case reads the count it fails with.
    struct Case {
        int fromEnd;   // −1: the first layer
        int expected;  // −1: the truncated formula
    };
    for (const Case c : {Case{-1, 0}, Case{1, -1}, Case{0, 99}}) {
        const int last = LayerCount() - 1;
        const int id = c.fromEnd < 0 ? 0 : last - c.fromEnd;
        SCOPED_TRACE(id);
        ball->currentPlatformId = id;
        ball->Fail();
        const int p = c.expected >= 0 ? c.expected : id * 100 / last;
        EXPECT_EQ(ball->restartPercentage->text(), std::to_string(p) + "% COMPLETED");
        ball->Revive();
        Hold();
    }
}

// After a revive the ball lands on the inserted revive layer; passing it steps over the
// displaced layer (already broken) to the one it died on, scoring once.
TEST_F(LevelOutcomeTest, ReviveInsertsASafeLayerWhosePassTakesTheDoubleStep) {
    Begin(0);
    Pass(2);
    FailHere();
    ASSERT_EQ(Phase(), GamePhase::FAILURE);
    const int diedOn = 2;
    const size_t layers = base->platforms.size();
    FailureView::Instance()->OnRevive.Raise();
    Hold();
    EXPECT_TRUE(ball->isActive);
    EXPECT_EQ(ball->transform().localScale(), glm::vec3(1.816f));
    EXPECT_EQ(base->platforms.size(), layers + 1);
    EXPECT_EQ(ball->currentPlatformId, diedOn - 1);
    rf::GameObject* revive = Layer(diedOn - 1);
    rf::GameObject* diedLayer = Layer(diedOn + 1);

    Touch(*Piece(*revive));
    ASSERT_EQ(ball->scoreInRow, 1);
    ASSERT_EQ(ball->currentPlatform.Get()->transform().parent(), &revive->transform());
    ASSERT_EQ(Layer(ball->currentPlatformId), revive);
    const int before = mc::score;
    DropBelow(diedOn - 1);
    EXPECT_EQ(ball->currentPlatformId, diedOn + 1) << "stepped over the displaced layer";
    EXPECT_EQ(Layer(ball->currentPlatformId), diedLayer);
    EXPECT_EQ(mc::score, before + 1);
    EXPECT_EQ(ball->scoreInRow, 1);

    // An ordinary layer bounced on and then left through its gap is a single step.
    Touch(*Piece(*diedLayer));
    DropBelow(ball->currentPlatformId);
    EXPECT_EQ(ball->currentPlatformId, diedOn + 2);
}

TEST_F(LevelOutcomeTest, SkipLevelWinsOnlyWhenAVideoIsReadyAndWatched) {
    Begin(3);
    Gravlin::SetAdDurations(0.0f, 0.0f);
    Gravlin::SetRewardedAvailable(false);
    ball->SkipLevel();
    Frames(3);
    EXPECT_FALSE(ball->isLevelFinished) << "no video ready: nothing happens";
    EXPECT_EQ(Gravlin::RewardedRequested(), 0);

    Gravlin::SetRewardedAvailable(true);
    Gravlin::SetRewardedOutcome(RewardedOutcome::Skipped);
    ball->SkipLevel();
    Frames(3);
    EXPECT_FALSE(ball->isLevelFinished) << "a video closed early gives nothing";

    Gravlin::SetRewardedOutcome(RewardedOutcome::Rewarded);
    ball->SkipLevel();
    Frames(3);
    EXPECT_TRUE(ball->isLevelFinished);
    EXPECT_EQ(Phase(), GamePhase::SUCCESS);
    EXPECT_EQ(store().GetInt("currentLevel"), 4);
}

// The best score is never raised by a bonus round, neither by its win nor by a death in it.
TEST_F(LevelOutcomeTest, ABonusRoundNeverRaisesTheBestScore) {
    store().SetInt("bestScore", 3);
    Begin(0);
    BonusModeManager::IsBonusRound = true;
    mc::score = 50;
    ball->Win(false, true);
    EXPECT_EQ(store().GetInt("bestScore"), 3);
    ball->Fail();
    EXPECT_EQ(store().GetInt("bestScore"), 3);
    EXPECT_FALSE(store().HasKey("NR.L")) << "no record mark in a bonus round";
}

// In the skip-level variant two deaths in a row (the authored limit) offer the skip; a win
// clears the count. The count is saved and read back on the next scene.
TEST_F(LevelOutcomeTest, DeathsInARowOfferTheSkipAndAWinClearsThem) {
    Begin(0, "GAME_RV_SKIP_LEVEL");
    ASSERT_EQ(ball->m_SkipDeathCount, 2);
    ball->Fail();
    EXPECT_FALSE(ball->HasDiedOftenOnLevel());
    ball->Revive();
    ball->Fail();
    EXPECT_TRUE(ball->HasDiedOftenOnLevel());
    EXPECT_EQ(store().GetInt("SkipLevel"), 2);
    engine->scenes().LoadSceneImmediate(content::kGameScene);
    ball = mc::Instance();
    EXPECT_EQ(ball->m_DeathInARowCount, 2);
    ball->Win(false, false);
    EXPECT_FALSE(ball->HasDiedOftenOnLevel());
    EXPECT_EQ(store().GetInt("SkipLevel", -1), 0);
}

}  // namespace

namespace {

class LevelTaskOutcomeTest : public LevelOutcomeTest {
protected:
    TaskManager* StartTask(int target) {
        TaskManager* tasks = TaskManager::GetInstance();
        tasks->taskList = {TaskDescr{TASK_TYPE::TASK_HIGH_SCORE, target, "TASK_0", false}};
        tasks->currentId = 0;
        tasks->taskType = TASK_TYPE::TASK_HIGH_SCORE;
        ball->isChallenge = true;
        return tasks;
    }
    void TearDown() override {
        if (TaskManager* tasks = TaskManager::GetInstance()) tasks->taskType = TASK_TYPE::TASK_NONE;
        LevelOutcomeTest::TearDown();
    }
};

// A task reached at the bottom below its target fails after passing through SUCCESS.
TEST_F(LevelTaskOutcomeTest, ATaskBelowItsTargetFailsAtTheGoal) {
    Begin(0);
    StartTask(100);
    std::vector<GamePhase> phases;
    auto sub = FSMManager::onGamePhaseChanged.Add([&](GamePhase, GamePhase n) { phases.push_back(n); });
    mc::score = 5;
    ball->Win(false, false);
    EXPECT_EQ(phases, (std::vector<GamePhase>{GamePhase::SUCCESS, GamePhase::FAILURE}));
    EXPECT_EQ(ball->restartPercentage->text(), "Challenge 1 Failed");
    EXPECT_TRUE(mc::needOpenChallenges && mc::needOpenChallengePopUp);
    EXPECT_EQ(store().GetInt("currentLevel"), 0) << "a task never changes the saved level";
    EXPECT_EQ(store().GetInt("taskDone0"), 0);
}

// A task won with its target is saved as done and reloads the scene by itself.
TEST_F(LevelTaskOutcomeTest, ATaskWonIsSavedAndReloadsTheScene) {
    Begin(0);
    StartTask(10);
    mc::score = 12;
    const rf::Ref<mc> played(ball);
    ball->Win(false, false);
    EXPECT_EQ(ball->levelText->text(), "Challenge 1 passed");
    EXPECT_FALSE(ball->isChallenge);
    EXPECT_TRUE(mc::needOpenChallenges);
    EXPECT_FALSE(mc::needOpenChallengePopUp);
    EXPECT_EQ(store().GetInt("taskDone0"), 1);
    EXPECT_EQ(store().GetInt("currentLevel"), 0);
    const TrackedEvent* passed = LastEvent("Level Passed");
    ASSERT_NE(passed, nullptr);
    Frames(100);
    EXPECT_FALSE(played) << "the scene was reloaded after 1.5 s";
    EXPECT_EQ(mc::score, 12) << "a task's own reload keeps the score";
}

// In a bonus round a danger sector ends the round like the goal: never a fail.
TEST_F(LevelOutcomeTest, ADangerInABonusRoundFinishesTheRound) {
    Begin(0);
    BonusModeManager::IsBonusRound = true;
    int finished = 0;
    auto sub = BonusModeManager::Instance()->OnBonusRoundFinished.Add([&] { ++finished; });
    FailHere();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ball->isLevelFinished);
    EXPECT_FALSE(ball->isActive);
    EXPECT_NE(Phase(), GamePhase::FAILURE);
    EXPECT_FALSE(store().HasKey("FailsCount"));
}

}  // namespace
