#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "game/config/ConfigModelManager.h"
#include "game/config/OstrelFlowManager.h"
#include "game/tower/Base.h"
#include "tests/support/GameFixture.h"

namespace {

class OstrelFlowManagerTest : public rftest::GameFixture {
protected:
    void TearDown() override {
        OstrelFlowManager::_pieces.clear();
        ConfigModelManager::Clear();
        GameFixture::TearDown();
    }
};

// Outside the cohort only walls; inside, a kind with a record unlocks at 5 × its level and a
// kind without one is always there.
TEST_F(OstrelFlowManagerTest, UnlocksFollowTheCohortAndThePieceLevels) {
    using T = GamePlatformItemType;
    Start("GAME_NORMAL");
    EXPECT_TRUE(OstrelFlowManager::CheckUnlock(T::Wall));
    EXPECT_TRUE(OstrelFlowManager::CheckUnlock(T::BigWall));
    for (T t : {T::Boxer, T::Breakable, T::Coin, T::BoostPowerup, T::Sticky, T::Key}) {
        EXPECT_FALSE(OstrelFlowManager::CheckUnlock(t)) << GamePlatformItemTypeName(t);
    }

    TearDown();
    SetUp();
    Start("OSTREL_FLOW");
    OstrelFlowManager::_pieces = {GamePiece{"boxer", nullptr, 3}};
    const std::pair<int, bool> cases[] = {{12, false}, {14, false}, {15, true}, {40, true}};
    for (auto [level, unlocked] : cases) {
        Base::currentLevel = level;
        EXPECT_EQ(OstrelFlowManager::CheckUnlock(T::Boxer), unlocked) << level;
        EXPECT_TRUE(OstrelFlowManager::CheckUnlock(T::Sticky)) << "no record: always available";
        EXPECT_TRUE(OstrelFlowManager::CheckUnlock(T::Coin));
    }
}

// Game pieces: "sticky" at level group 0, "boxer" at group 2.
const char* kPieces = R"([{"name": "GamePieces", "structure": {"id": "string", "level": "int", "icon": "string"},
  "items": [{"id": "sticky", "level": 0, "icon": "sticky"}, {"id": "boxer", "level": 2, "icon": "boxer"}]}])";

TEST_F(OstrelFlowManagerTest, InitTurnsTheGamePieceRecordsIntoPiecesInRowOrder) {
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModel(kPieces));
    OstrelFlowManager::Init();
    ASSERT_EQ(OstrelFlowManager::_pieces.size(), 2u);
    EXPECT_EQ(OstrelFlowManager::_pieces[0].Name, "sticky");
    EXPECT_EQ(OstrelFlowManager::_pieces[1].Name, "boxer");
    EXPECT_EQ(OstrelFlowManager::_pieces[1].Level, 2);
}

// Reaching a level group whose piece is new unlocks it and shows it once; the keys say so,
// and a second visit of the group (a restart) shows nothing.
TEST_F(OstrelFlowManagerTest, ANewGroupsPieceIsUnlockedAndShownOnce) {
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModel(kPieces));
    store().SetInt("currentLevel", 11);  // group 2
    rf::LogCapture log;
    Start("OSTREL_FLOW");
    const std::string line = "<color=orange>[MainMenuView:Show] Not seen unlock for 2 yet. Showing menu.</color>";
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(store().GetInt("REWARD_UNLOCKED2", -1), 1);
    EXPECT_EQ(store().GetInt("REWARD_SEEN2", -1), 1);
    EXPECT_EQ(store().GetInt("BEEN_LEVEL2", -1), 1);

    engine->scenes().LoadSceneImmediate(content::kGameScene);
    EXPECT_EQ(log.Count(line), 1);

    // Outside the cohort nothing is checked or written.
    TearDown();
    SetUp();
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModel(kPieces));
    store().SetInt("currentLevel", 11);
    Start("GAME_NORMAL");
    EXPECT_FALSE(store().HasKey("BEEN_LEVEL2"));
}

}  // namespace
