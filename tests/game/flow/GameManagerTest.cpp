/*
 * Drives the game scene through play, win, loss and restart, and checks phases, tracked events and
 * saved values. A test that needs saved progress writes it to the store before Start(), because
 * the scene reads it while it comes up. After that the test acts through the views and managers as
 * a player would. A restart can first be held back by the chest panel, then raises OnRestart, may
 * wait for an interstitial, enters END and finally reloads the scene. That reload replaces the
 * GameManager, so pointers to it and subscriptions on it are good for one scene only, while the
 * static phase event carries on.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "game/config/CMChestReward.h"
#include "game/config/ConfigModelManager.h"
#include "game/features/chests/ChestManager.h"
#include "game/features/chests/ChestPanelView.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameManager.h"
#include "game/screens/FailureView.h"
#include "game/screens/MainMenuView.h"
#include "game/shop/SkinManager.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

using namespace rf;

namespace {

// The key must be present and hold an int: the result of Find is dereferenced unchecked, and
// std::get throws std::bad_variant_access for another type.
int IntParam(const TrackedEvent& e, const std::string& key) { return std::get<int>(*e.params.Find(key)); }

class GameManagerTest : public rftest::GameFixture {
protected:
    // The reward table is static and would outlive the scene, so a table set by one test would
    // reach the next one if it were not cleared here.
    void TearDown() override {
        ConfigModelManager::Clear();
        GameFixture::TearDown();
    }
};

TEST_F(GameManagerTest, AFreshSceneStartsInTheMainMenuWithOneSessionStart) {
    // Created before Start() so that it also catches what is logged while the scene is built.
    LogCapture log;
    Start();
    EXPECT_EQ(log.Count("[GameScene]"), 0) << "the shipped scene data was not read";
    Frames(1);
    ASSERT_NE(FSMManager::Instance(), nullptr);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::MAIN_MENU);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"SessionStart"}));
    const TrackedEvent& e = *LastEvent("SessionStart");
    std::vector<std::string> keys;
    for (const auto& [k, v] : e.params) keys.push_back(k);
    // Vector equality checks the order of the parameters as well as their names, so a reordered
    // event fails too.
    EXPECT_EQ(keys, (std::vector<std::string>{"event_category", "event_name", "CurrentCurrencyAmount",
                                              "ShopHasNotification", "LevelNumber", "bestScore"}));
    EXPECT_EQ(std::get<std::string>(*e.params.Find("event_category")), "SCREENVIEW");
    EXPECT_EQ(IntParam(e, "LevelNumber"), 1);
    EXPECT_EQ(MainMenuView::Instance()->m_LevelText->text(), "LEVEL 1");
    EXPECT_EQ(MainMenuView::Instance()->m_BestScoreTxt->text(), "BEST : 0");
}

TEST_F(GameManagerTest, PlayEntersGameAndWinningLevelFiveReportsSix) {
    // The stored level counts from zero: 4 is reported as LevelNumber 5, just as an empty store
    // gives "LEVEL 1".
    store().SetInt("currentLevel", 4);
    Start();
    MainMenuView::Instance()->m_PlayButton->Click();
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
    EXPECT_TRUE(mc::Instance()->isGameStarted);
    EXPECT_EQ(Gravlin::GamesStarted(), 1);
    EXPECT_EQ(IntParam(*LastEvent("LevelStarted"), "LevelNumber"), 5);
    Base::Instance()->currentLevel++;  // what a win does before the phase change
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS, false);
    // LevelPassed reads the counter after the win has raised it: 4 becomes 5, reported as 6. The
    // event therefore carries the number of the next level, not of the one just won.
    EXPECT_EQ(IntParam(*LastEvent("LevelPassed"), "LevelNumber"), 6);
}

TEST_F(GameManagerTest, ListenersSeeTheOldPhaseDuringTheChange) {
    Start();
    std::vector<std::string> seen;
    // The text joins both arguments with CurrentPhase as read inside the callback. "MAIN_MENU>GAME
    // current MAIN_MENU" shows that the field is assigned only after the listeners have run, so a
    // listener must take the new phase from its second argument.
    auto sub = FSMManager::onGamePhaseChanged.Add([&](GamePhase o, GamePhase n) {
        seen.push_back(std::string(GamePhaseName(o)) + ">" + GamePhaseName(n) + " current " +
                       GamePhaseName(FSMManager::Instance()->CurrentPhase));
    });
    int shows = 0;
    auto showSub = MainMenuView::OnShow.Add([&] { ++shows; });
    FSMManager::Instance()->ChangePhase(GamePhase::GAME, false);
    FSMManager::Instance()->ChangePhase(GamePhase::MAIN_MENU, false);
    FSMManager::Instance()->ChangePhase(GamePhase::MAIN_MENU, false);  // no guard: again
    EXPECT_EQ(seen, (std::vector<std::string>{"MAIN_MENU>GAME current MAIN_MENU", "GAME>MAIN_MENU current GAME",
                                              "MAIN_MENU>MAIN_MENU current MAIN_MENU"}));
    // Two of the three changes lead to MAIN_MENU, and the repeated one counts as well. The first
    // showing, during Start(), came before this subscription.
    EXPECT_EQ(shows, 2);
}

TEST_F(GameManagerTest, RestartWaitsForTheInterstitialThenEndsAndReloads) {
    store().SetInt("currentLevel", 5);  // past the onboarding levels: an ad is asked for
    Start();
    // A Ref turns false once its object is destroyed, which is how the test notices the reload; a
    // raw pointer could not tell.
    Ref<GameManager> first(GameManager::Instance());
    int restarts = 0;
    auto sub = first->OnRestart.Add([&] { ++restarts; });
    std::vector<GamePhase> phases;
    auto phaseSub = FSMManager::onGamePhaseChanged.Add([&](GamePhase, GamePhase n) { phases.push_back(n); });
    MainMenuView::Instance()->m_PlayButton->Click();
    FailureView::Instance()->Restart();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Gravlin::InterstitialsRequested(), 1);
    Frames(10);  // the ad is still up: no END yet
    EXPECT_EQ(phases, (std::vector<GamePhase>{GamePhase::GAME}));
    EXPECT_TRUE(first);
    Frames(30);  // 0.5 s ad closed -> END -> reload at the end of that frame
    EXPECT_FALSE(first);
    // An assertion rather than an expectation, because the next lines index phases[1] and
    // phases[2].
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[1], GamePhase::END);
    EXPECT_EQ(phases[2], GamePhase::MAIN_MENU);  // the new scene's session start
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(EventNames().back(), "SessionStart");
}

TEST_F(GameManagerTest, OnboardingLevelsRestartWithoutAnAd) {
    // With nothing stored the game is on its first level, so no ad is requested and END is reached
    // inside RestartGame itself. Only the reload waits for the next frame.
    Start();
    Ref<GameManager> first(GameManager::Instance());
    GameManager::Instance()->RestartGame();
    EXPECT_EQ(Gravlin::InterstitialsRequested(), 0);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::END);
    Frames(1);
    EXPECT_FALSE(first);
}

class ChestRestartTest : public GameManagerTest {
protected:
    // The arguments after the id are the type (0 for coins, 1 for a skin), the amount and the
    // weight. A skin row has amount 0 because the chest takes the id of the skin at stake as its
    // value.
    void SetTable(bool withFallback = true) {
        std::vector<std::shared_ptr<CMChestReward>> rows{std::make_shared<CMChestReward>("coins_small", 0, 50, 60),
                                                         std::make_shared<CMChestReward>("coins_big", 0, 120, 30),
                                                         std::make_shared<CMChestReward>("skin_reward", 1, 0, 10)};
        if (withFallback) rows.push_back(std::make_shared<CMChestReward>("chest_reward_fallback", 0, 200, 10));
        ConfigModelManager::SetTable(rows);
    }
    // Needs a running scene, since SkinManager::Instance() is dereferenced, and must be called
    // before RestartGame builds the panel.
    void AddSkin(int id, ESkinType type, bool unlocked) {
        auto s = std::make_shared<SkinData>();
        s->m_ID = id;
        s->m_SkinType = type;
        s->m_IsUnlocked = unlocked;
        SkinManager::Instance()->m_SkinDatas.push_back(s);
    }
};

TEST_F(ChestRestartTest, TwoKeysRestartNormallyThreeOpenThePanelFirst) {
    SetTable();
    store().SetInt(ChestManager::KeysKey, 2);
    Start("CHEST_KEY");
    int restarts = 0;
    auto sub = GameManager::Instance()->OnRestart.Add([&] { ++restarts; });
    GameManager::Instance()->RestartGame();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(ChestManager::Keys(), 2);
    Frames(1);

    store().SetInt(ChestManager::KeysKey, 4);
    // The first restart reloaded the scene, so the counter has to be attached to the new
    // GameManager.
    sub = GameManager::Instance()->OnRestart.Add([&] { ++restarts; });
    GameManager::Instance()->RestartGame();
    EXPECT_EQ(ChestManager::Keys(), 0);  // all four spent
    EXPECT_EQ(restarts, 1);              // suspended until the panel completes
    ChestPanelView* panel = ChestPanelView::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // The panel gets three keys although four were spent; the surplus key is not carried into it.
    EXPECT_EQ(panel->keys, 3);
    // No locked skin in the catalogue: only coin chests, the fallback among them.
    std::vector<int> values;
    for (const auto& c : panel->chests) values.push_back(c->Value);
    EXPECT_EQ(values, (std::vector<int>{50, 120, 200}));
    EXPECT_EQ(panel->topCurrency, nullptr);

    // Setting the list directly replaces opening chests by hand. chests[1] is the 120 coin chest,
    // so Complete() must add exactly 120, both to the live field and to the store.
    panel->rewardedChests = {panel->chests[1]};
    const int coinsBefore = mc::Instance()->Currency;
    panel->Complete();
    EXPECT_EQ(mc::Instance()->Currency, coinsBefore + 120);
    EXPECT_EQ(store().GetInt("currency"), coinsBefore + 120);
    // Complete() resumes the suspended restart within the same call: OnRestart fires and END
    // follows without a frame in between.
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::END);
}

TEST_F(ChestRestartTest, ALockedSkinIsAtStakeAndWinningItUnlocksIt) {
    SetTable();
    store().SetInt(ChestManager::KeysKey, 3);
    Start("CHEST_KEY");
    // Only skin 7 is locked, so it is the one that can be at stake. It takes the third place, and
    // the fallback coins are left out.
    AddSkin(7, ESkinType::TROPHYROAD, false);
    AddSkin(8, ESkinType::CURRENCY, true);
    GameManager::Instance()->RestartGame();
    ChestPanelView* panel = ChestPanelView::Instance();
    ASSERT_EQ(panel->chests.size(), 3u);
    const auto& skinChest = panel->chests.back();
    EXPECT_FALSE(skinChest->Currency->IsConsumable);
    EXPECT_EQ(skinChest->Value, 7);
    EXPECT_EQ(skinChest->ValueId, "7");
    EXPECT_FLOAT_EQ(skinChest->Weight, 10.0f);
    EXPECT_EQ(panel->topCurrency, skinChest->Currency);
    panel->rewardedChests = {skinChest};
    panel->Complete();
    EXPECT_TRUE(SkinManager::Instance()->GetSkinDataByID(7)->m_IsUnlocked);
    // The unlock is also saved, under a key built from the skin id.
    EXPECT_EQ(store().GetInt("Skin7Unlocked"), 1);
}

// Three keys would normally open the panel. Without a table the restart goes ahead at once, and
// the keys are kept because no chest could be offered for them.
TEST_F(ChestRestartTest, AMissingTableKeepsTheKeysAndRestarts) {
    store().SetInt(ChestManager::KeysKey, 3);
    Start("CHEST_KEY");
    LogCapture log;
    GameManager::Instance()->RestartGame();
    EXPECT_EQ(ChestManager::Keys(), 3);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::END);
    EXPECT_EQ(log.Count("chest reward table is missing", LogLevel::Warning), 1);
}

}  // namespace
