/*
 * Checks which tower background is shown for a level and game variant, and how the bonus round
 * holders swap their objects. The manager reads the static level and the variant on the ball, so
 * both are set before its object is activated. The index rule is also tested alone, without a
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/tower/BackgroundManager.h"
#include "game/tower/Base.h"
#include "game/tower/BgRefs.h"
#include "game/tower/GeoRefs.h"
#include "game/tower/mc.h"
#include "tests/support/EngineFixture.h"

namespace {

class BackgroundManagerTest : public rftest::EngineFixture {
protected:
    void TearDown() override {
        // The level is static and would otherwise carry over into the next test.
        Base::currentLevel = 0;
        EngineFixture::TearDown();
    }
    // A manager with four backgrounds, three levels each, enabled at `level` for a ball in `variant`.
    BackgroundManager& Make(int level, GameType variant) {
        Base::currentLevel = level;
        rf::GameObject::Create("Ball")->AddComponent<mc>()->gameId = variant;
        rf::GameObject* go = rf::GameObject::Create("Backgrounds");
        // The object stays inactive while its fields are filled, so that the manager first runs,
        // on SetActive(true), with the complete list.
        go->SetActive(false);
        auto* m = go->AddComponent<BackgroundManager>();
        m->m_BackgroundPhaseCount = 3;
        m->m_ControlBackground = rf::GameObject::Create("Control");
        // The control starts hidden and the backgrounds start active, the opposite of what each
        // variant should leave, so a manager that did nothing would fail the tests.
        m->m_ControlBackground->SetActive(false);
        for (int i = 0; i < 4; ++i) m->m_Backgrounds.emplace_back(rf::GameObject::Create("Bg" + std::to_string(i)));
        go->SetActive(true);
        return *m;
    }
    // Index of the active background, or -1 when none is; a second active one fails the test here.
    static int Shown(const BackgroundManager& m) {
        int shown = -1;
        for (size_t i = 0; i < m.m_Backgrounds.size(); ++i) {
            if (m.m_Backgrounds[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two backgrounds shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
};

TEST_F(BackgroundManagerTest, GroupsOfPhaseCountLevelsCycleThroughTheBackgrounds) {
    struct Case {
        int level, expected;
    };
    // The index is level / 3, wrapped at 4: level 11 gives 3, level 12 gives 4 and so wraps to 0,
    // and level 15 gives 5, which wraps to 1.
    for (Case c : {Case{0, 0}, {2, 0}, {3, 1}, {11, 3}, {12, 0}, {14, 0}, {15, 1}}) {
        EXPECT_EQ(BackgroundManager::BackgroundIndexFor(c.level, 3, 4), c.expected) << c.level;
    }
    // A non-positive phase count or no backgrounds never divides by zero.
    EXPECT_EQ(BackgroundManager::BackgroundIndexFor(5, 0, 4), 1);
    // With no backgrounds the result is still 0, which is not a valid index into the empty list.
    EXPECT_EQ(BackgroundManager::BackgroundIndexFor(5, 3, 0), 0);
}

TEST_F(BackgroundManagerTest, TheVariantHidesTheControlAndShowsTheLevelsBackground) {
    BackgroundManager& m = Make(13, GameType::GAME_NEW_BACKGROUNDS);
    // 13 / 3 is 4, which wraps to the first of the four backgrounds.
    EXPECT_EQ(m.m_CurrentBackgroundIndex, 0);
    EXPECT_EQ(Shown(m), 0);
    EXPECT_FALSE(m.m_ControlBackground->activeSelf());
}

TEST_F(BackgroundManagerTest, OutsideTheVariantOnlyTheControlShowsAndBackgroundsAreLeftAlone) {
    // In the new-backgrounds variant level 4 would select background 1 and hide the rest; here all
    // four must stay active.
    BackgroundManager& m = Make(4, GameType::GAME_NORMAL);
    EXPECT_TRUE(m.m_ControlBackground->activeSelf());
    for (const auto& bg : m.m_Backgrounds) EXPECT_TRUE(bg->activeSelf());  // untouched, as authored
}

TEST_F(BackgroundManagerTest, BonusRoundHoldersSwapNormalForEvent) {
    rf::GameObject* holder = rf::GameObject::Create("Refs");
    auto* bg = holder->AddComponent<BgRefs>();
    auto* geo = holder->AddComponent<GeoRefs>();
    bg->GameBG = rf::GameObject::Create("GameBG");
    bg->EventGameBG = rf::GameObject::Create("EventGameBG");
    geo->GameGeo = rf::GameObject::Create("GameGeo");
    geo->EventGameGeo = rf::GameObject::Create("EventGameGeo");
    // Both objects of each pair start active, so the call has to hide one as well as show the
    // other.
    bg->ShowEvent(true);
    geo->ShowEvent(true);
    EXPECT_FALSE(bg->GameBG->activeSelf());
    EXPECT_TRUE(bg->EventGameBG->activeSelf());
    EXPECT_FALSE(geo->GameGeo->activeSelf());
    EXPECT_TRUE(geo->EventGameGeo->activeSelf());
    bg->ShowEvent(false);
    EXPECT_TRUE(bg->GameBG->activeSelf());
    EXPECT_FALSE(bg->EventGameBG->activeSelf());
}

}  // namespace
