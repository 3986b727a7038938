/*
 * Checks when an interstitial goes to the ad SDK and when the caller's callback runs without one,
 * how the cohort given at start settles the game id and ad data, and how analytics events and the
 * coin balance behave. The tests bring the game up with Start, act on the singletons directly, and
 * read the outcome from Gravlin's counters, the log or the settings store.
 */
#include <gtest/gtest.h>

#include "game/ads/TorvoAdsManager.h"
#include "game/ads/TorvoAnalyticsManager.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

namespace {

class AdsFacadeTest : public rftest::GameFixture {
protected:
    void TearDown() override {
        // The flag is static and tests here write it, so its value would otherwise carry over into
        // the next test of the process.
        TorvoAdsManager::isAdsAvailable = true;
        GameFixture::TearDown();
    }
    TorvoAdsManager* ads() { return TorvoAdsManager::Instance(); }
};

TEST_F(AdsFacadeTest, OnboardingLevelsSkipTheAdAndTheLimitLevelAsksForOne) {
    Start();
    // With a limit of 3, level 2 completes at once and level 3 already asks for an ad: the limit
    // level itself is past the onboarding.
    ads()->m_CurrentAdData = AdData{3, false};
    int done = 0;
    Base::Instance()->currentLevel = 2;
    ads()->ShowInterstitial([&] { ++done; });
    EXPECT_EQ(done, 1);  // at once, no ad
    ads()->ShowInterstitial(nullptr);
    EXPECT_EQ(Gravlin::InterstitialsRequested(), 0);
    Base::Instance()->currentLevel = 3;
    ads()->ShowInterstitial([&] { ++done; });
    EXPECT_EQ(Gravlin::InterstitialsRequested(), 1);
    // The request alone does not complete the call; the callback waits until the ad closes some
    // frames later.
    EXPECT_EQ(done, 1);
    Frames(40);
    EXPECT_EQ(done, 2);  // the SDK ran it when the ad closed
}

TEST_F(AdsFacadeTest, AdsSwitchedOffRequestNothingButStillComplete) {
    TorvoAdsManager::isAdsAvailable = false;
    Start();
    EXPECT_TRUE(TorvoAdsManager::isAdsAvailable);  // creation switches ads on again
    // Cleared again after Start, because creating the manager has just set it to true.
    TorvoAdsManager::isAdsAvailable = false;
    Base::Instance()->currentLevel = 10;
    int done = 0;
    ads()->ShowInterstitial([&] { ++done; });
    ads()->ShowForcedInterstitial([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Gravlin::InterstitialsRequested(), 0);
}

TEST_F(AdsFacadeTest, TheVariantPicksItsSettingsElseTheBaseDecides) {
    Start("GAME_FORCED_AD_NO_ONBOARDING");
    EXPECT_EQ(mc::Instance()->gameId, GameType::GAME_FORCED_AD_NO_ONBOARDING);
    EXPECT_TRUE(ads()->m_CurrentAdData.m_ForceAd);
    EXPECT_EQ(ads()->m_CurrentAdData.m_OnBoardingMaxLevel, 0);
    EXPECT_TRUE(Gravlin::IsBannerShown());
    rf::LogCapture log;
    // With m_ForceAd set, the plain call takes the forced path, which shows as one error-level log
    // line.
    ads()->ShowInterstitial(nullptr);
    EXPECT_EQ(log.Count("--- Forced Interstitial", rf::LogLevel::Error), 1);
}

TEST_F(AdsFacadeTest, NoMatchingVariantUsesTheBase) {
    Start("LIVE_OPS");
    EXPECT_EQ(mc::Instance()->gameId, GameType::GAME_NORMAL);
    EXPECT_EQ(ads()->m_CurrentAdData.m_OnBoardingMaxLevel, ads()->m_BaseAdData.m_OnBoardingMaxLevel);
    EXPECT_FALSE(ads()->m_CurrentAdData.m_ForceAd);
}

TEST_F(AdsFacadeTest, EventsWithTheSameKeysCanBeSentOneAfterTheOther) {
    Start();
    TorvoAnalyticsManager* a = TorvoAnalyticsManager::Instance();
    Gravlin::ClearTrackedEvents();
    // Both rounds use the same keys, so SendEvent has to empty the pending parameters; the second
    // event must carry its own Action, 1.
    for (int i = 0; i < 2; ++i) {
        a->AddNewEvent("event_category", std::string("METAUSAGE"));
        a->AddNewEvent("Action", i);
        a->SendEvent("Test");
    }
    ASSERT_EQ(Gravlin::TrackedEvents().size(), 2u);
    EXPECT_EQ(std::get<int>(*Gravlin::TrackedEvents()[1].params.Find("Action")), 1);
    rf::LogCapture log;
    a->AddNewEvent("k", 1);
    // No SendEvent came in between, so k is still pending and the second add is logged as an
    // error.
    a->AddNewEvent("k", 2);
    EXPECT_EQ(log.Count("already in the event", rf::LogLevel::Error), 1);
}

TEST_F(AdsFacadeTest, CoinsNeverGoBelowZeroAndANewPlayerGetsTheStartingAmount) {
    Start();
    mc* ball = mc::Instance();
    EXPECT_EQ(ball->Currency, 0);
    ball->AddMoney(30);
    // 30 - 100 would be -70, and the balance stops at 0. The default of -1 below tells a saved 0
    // from a missing key.
    ball->AddMoney(-100);
    EXPECT_EQ(ball->Currency, 0);
    EXPECT_EQ(store().GetInt("currency", -1), 0);
}

}  // namespace
