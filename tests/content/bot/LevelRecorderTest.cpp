/*
 * Runs the game through the fixture and checks what a LevelRecorder attached to the engine notes
 * for each level. A test starts the game, presses Play, ends the level with a phase change or with
 * the ball's summary event, then reads the records back. The recorder lives inside the engine's
 * lifetime, and mc::score is static, so both are dealt with in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/bot/LevelRecorder.h"
#include "engine/ui/Button.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameManager.h"
#include "game/screens/MainMenuView.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

namespace {

class LevelRecorderTest : public rftest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        recorder = std::make_unique<content::LevelRecorder>(*engine);
    }
    void TearDown() override {
        // The recorder was built on *engine, so it goes before the base class tears down.
        recorder.reset();
        // The score is static and would otherwise carry over into the next test.
        mc::score = 0;
        GameFixture::TearDown();
    }
    void PressPlay() {
        MainMenuView::Instance()->m_PlayButton->Click();
        // This frame belongs to the level already, so the frame counts expected below are one more
        // than the frames a test runs itself.
        Frames(1);
    }
    void Outcome(GamePhase phase) { FSMManager::Instance()->ChangePhase(phase, false); }

    std::unique_ptr<content::LevelRecorder> recorder;
};

// A level is recorded from Play to its outcome; a restart starts the next record; the one
// still being played at the end is unfinished.
TEST_F(LevelRecorderTest, RecordsEachLevelFromPlayToItsOutcome) {
    store().SetInt("currentLevel", 3);  // index 3 is a reward level
    Start();
    Frames(5);
    EXPECT_TRUE(recorder->levels().empty()) << "nothing is recorded before Play";
    PressPlay();
    // With the frame inside PressPlay this makes the 100 expected below; the ten frames after the
    // outcome must not be added.
    Frames(99);
    mc::score = 42;
    Outcome(GamePhase::SUCCESS);
    Frames(10);
    ASSERT_EQ(recorder->levels().size(), 1u);
    EXPECT_EQ(recorder->finishedLevels(), 1);
    const content::LevelRecord& won = recorder->levels()[0];
    EXPECT_EQ(won.index, 3);
    EXPECT_EQ(won.kind, "reward");
    EXPECT_EQ(won.outcome, "win");
    EXPECT_EQ(won.score, 42);
    EXPECT_EQ(won.frames, 100u) << "Play to the outcome, not to now";

    GameManager::Instance()->RestartGame();
    Frames(60);
    PressPlay();
    Frames(5);
    Outcome(GamePhase::FAILURE);
    GameManager::Instance()->RestartGame();
    Frames(60);
    PressPlay();
    Frames(20);

    ASSERT_EQ(recorder->levels().size(), 3u);
    // The level still in play is listed in levels() but not counted as finished, hence 3 against
    // 2.
    EXPECT_EQ(recorder->finishedLevels(), 2);
    EXPECT_EQ(recorder->levels()[1].outcome, "fail");
    EXPECT_EQ(recorder->levels()[2].outcome, "unfinished");
    EXPECT_EQ(recorder->levels()[2].frames, 21u) << "Play, then 21 frames";
}

// A level task that reaches the goal below its target passes SUCCESS then FAILURE in one
// frame: one finished level, and it is a fail.
TEST_F(LevelRecorderTest, ALaterOutcomeOfTheSameLevelReplacesTheFirstAndCountsOnce) {
    Start();
    PressPlay();
    Outcome(GamePhase::SUCCESS);
    // No frame runs between the two phases, so the recorder sees both outcomes within the same
    // one.
    Outcome(GamePhase::FAILURE);
    Frames(1);
    ASSERT_EQ(recorder->levels().size(), 1u);
    EXPECT_EQ(recorder->finishedLevels(), 1);
    EXPECT_EQ(recorder->levels()[0].outcome, "fail");
}

// A bonus round ends with the ball's summary and no outcome phase; the counts are the
// ball's either way.
TEST_F(LevelRecorderTest, TheBallsEndOfLevelFinishesItWithTheBallsCounts) {
    Start();
    PressPlay();
    // fever and shield keep their defaults while streak and boost are set, so a flag copied from
    // the wrong field shows up below.
    mc::LevelSummary s;
    s.outcome = mc::Outcome::Win;
    s.score = 77;
    s.layersPassed = 9;
    s.bounces = 4;
    s.streak = true;
    s.boost = true;
    mc::OnLevelEnded.Raise(s);
    ASSERT_EQ(recorder->levels().size(), 1u);
    EXPECT_EQ(recorder->finishedLevels(), 1);
    const content::LevelRecord& r = recorder->levels()[0];
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.score, 77);
    EXPECT_EQ(r.layersPassed, 9);
    EXPECT_EQ(r.bounces, 4);
    EXPECT_TRUE(r.streak);
    EXPECT_TRUE(r.boost);
    EXPECT_FALSE(r.fever);
    EXPECT_FALSE(r.shield);
}

TEST_F(LevelRecorderTest, ReportShape) {
    Start();
    PressPlay();
    const auto json = recorder->ToJson();
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : json[0].items()) keys.push_back(k);
    // The comparison includes the order. These keys are not alphabetical, so the JSON object has
    // to keep insertion order; sorted keys would begin with "boost".
    EXPECT_EQ(keys, (std::vector<std::string>{"index", "kind", "outcome", "score", "layersPassed", "bounces", "frames",
                                              "streak", "fever", "shield", "boost"}));
    EXPECT_TRUE(json[0]["streak"].is_boolean());
    EXPECT_EQ(json[0]["kind"], "normal");
}

// Three kinds keep their name, and both bonus towers fold into "bonus".
TEST(LevelRecorderKindTest, TowerKindsMapToTheReportsFour) {
    EXPECT_EQ(content::ReportKind("normal"), "normal");
    EXPECT_EQ(content::ReportKind("reward"), "reward");
    EXPECT_EQ(content::ReportKind("task"), "task");
    EXPECT_EQ(content::ReportKind("bonusRainbow"), "bonus");
    EXPECT_EQ(content::ReportKind("bonusTrampolin"), "bonus");
}

}  // namespace
