/*
 * Checks how the flow base classes find or build their single instance, and how a view fades. The
 * empty classes only give the templates a type to work on. Scene-bound managers are looked up
 * among the objects of the current scene, so a reload must lead to a new lookup, while a game
 * manager is built from a registered template and outlives scene loads.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/BaseGameManager.h"
#include "game/flow/BaseSceneManager.h"
#include "game/flow/View.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

// The names of these classes matter: "Manager" and "Orphan" appear in the expected log texts, and
// "LongLived" is the name its template is registered under.
class Manager : public SingletonMB<Manager> {};
class SceneThing : public BaseSceneManager<SceneThing> {};
class LongLived : public BaseGameManager<LongLived> {};
class Orphan : public BaseGameManager<Orphan> {};
class Screen : public View<Screen> {};

class SingletonTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // An empty scene to switch to; the base SetUp has to run first because the scene is
        // registered on its engine.
        engine->scenes().RegisterScene("Other", [](Scene&) {});
    }
};

TEST_F(SingletonTest, TwoInstancesWarnOnceAndTheFirstWins) {
    Manager* first = Make("A")->AddComponent<Manager>();
    Make("B")->AddComponent<Manager>();
    // The capture starts after both components exist, so the one warning counted comes from the
    // two lookups below, not from adding the second component.
    LogCapture log;
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(log.Count("There is more than one manager of this type in this scene : Manager", LogLevel::Warning), 1);
}

TEST_F(SingletonTest, AReloadedSceneIsFoundAgainAndNothingIsCreated) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(SceneThing::Instance(), nullptr);
    EXPECT_EQ(scene().objectCount(), 0u);
    engine->scenes().RegisterScene("WithManager", [](Scene& s) {
        s.CreateObject("M")->AddComponent<Manager>();
        s.CreateObject("S")->AddComponent<SceneThing>();
    });
    engine->scenes().LoadSceneImmediate("WithManager");
    Ref<Manager> before(Manager::Instance());
    Ref<SceneThing> beforeThing(SceneThing::Instance());
    engine->scenes().LoadSceneImmediate("WithManager");
    // A Ref turns false once its object is destroyed. Comparing raw pointers would prove less,
    // since a new object may get the old address.
    EXPECT_FALSE(before);
    EXPECT_FALSE(beforeThing);
    EXPECT_NE(Manager::Instance(), nullptr);
    EXPECT_NE(SceneThing::Instance(), nullptr);
}

TEST_F(SingletonTest, GameManagersAreBuiltFromTheirTemplateAndSurviveLoads) {
    engine->resources().RegisterTemplate("LongLived", Template{"LongLived", [](GameObject& root) {
                                                                   root.AddComponent<LongLived>();
                                                               }});
    LongLived* a = LongLived::GetInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent()->gameObject().name(), "GameManagers");
    engine->scenes().LoadScene("Other");
    // The load is requested above; the frame lets it run before the pointer is compared.
    Frames(1);
    EXPECT_EQ(LongLived::GetInstance(), a);
    LogCapture log;
    EXPECT_EQ(Orphan::GetInstance(), nullptr);
    EXPECT_EQ(log.Count("template for the game manager Orphan is not found", LogLevel::Error), 1);
}

TEST_F(SingletonTest, ViewsFadeAndHideOnAHiddenViewStillTellsListeners) {
    GameObject* go = Make("Screen");
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    Screen* view = go->AddComponent<Screen>();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    int hides = 0, finished = 0;
    auto h = Screen::OnHide.Add([&] { ++hides; });
    auto f = Screen::OnTransitionFinished.Add([&] { ++finished; });
    // The view is already hidden, so the listener is told at once and no transition starts.
    view->Hide();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(view->InTransition());
    view->Show();
    Frames(9);  // 0.15 s of 0.3
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_FALSE(group->interactable);
    // 19 frames in all are about 0.32 s, just past the 0.3 s fade; input is accepted only from
    // then on.
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_EQ(finished, 1);
}

}  // namespace
