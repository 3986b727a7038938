#include <gtest/gtest.h>

#include "game/config/OstrelFlowManager.h"
#include "game/tower/Base.h"
#include "tests/support/GameFixture.h"

namespace {

class OstrelFlowManagerTest : public rftest::GameFixture {
protected:
    void TearDown() override {
        OstrelFlowManager::_pieces.clear();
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

}  // namespace
