/*
 * Checks that ABTestManager switches the player's cohort while the game runs, by index or by enum
 * member, and that a switch reloads the scene. The scene's build function counts its runs into
 * loads, which is how a reload is seen.
 */
#include <gtest/gtest.h>

#include "game/config/ABTestContent.h"
#include "game/config/ABTestManager.h"
#include "sdk/Gravlin.h"
#include "tests/support/EngineFixture.h"

namespace {

class ABTestManagerTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        int built = 0;
        // The lambda counts in its own copy of built and passes the total to loads, so loads is
        // already 1 when a test begins.
        engine->scenes().RegisterScene("Counted", [this, built](rf::Scene&) mutable { loads = ++built; });
        engine->scenes().LoadSceneImmediate("Counted");
        GravlinOptions sdk;
        sdk.store = &engine->settings();
        sdk.forcedCohort = "GAME_NORMAL";
        sdk.abTests = {"Default", "Hollow", "GAME_T_ROAD"};
        Gravlin::Init(sdk);
        manager = Make("Tests")->AddComponent<ABTestManager>();
    }
    void TearDown() override {
        // The SDK was given a pointer to the engine's settings, so it shuts down before the engine
        // goes.
        Gravlin::Shutdown();
        EngineFixture::TearDown();
    }
    ABTestManager* manager = nullptr;
    int loads = 0;
};

TEST_F(ABTestManagerTest, ActivatesOnlyTestsTheSdkReportsAndReloadsTheScene) {
    // None of these indexes may change the cohort or reload the scene; loads stays at 1.
    for (int index : {0, 3, -1, 7}) manager->ActivateTest(index);
    Frames(1);
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "GAME_NORMAL");
    EXPECT_EQ(loads, 1);

    manager->ActivateTest(2);
    Frames(1);
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "GAME_T_ROAD");
    EXPECT_EQ(loads, 2);
}

TEST_F(ABTestManagerTest, ActivatesACohortByMember) {
    // Base is not in the SDK's abTests list, yet this overload activates it.
    manager->ActivateTest(ABTestManager::Cohort::Base);
    Frames(1);
    EXPECT_EQ(Gravlin::GetPlayerCohort(), "Base");
    EXPECT_EQ(loads, 2);
}

TEST_F(ABTestManagerTest, ContentRegistersItselfWhenCreated) {
    // Instance does not create the component on demand; it stays null until one is added.
    EXPECT_EQ(ABTestContent::Instance(), nullptr);
    auto* content = Make("Content")->AddComponent<ABTestContent>();
    EXPECT_EQ(ABTestContent::Instance(), content);
}

}  // namespace
