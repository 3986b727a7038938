/*
 * Checks how the scene manager registers, loads and replaces scenes, and what outlives a load. A
 * load by name or index is only noted and carried out at the end of the frame: the old scene is
 * destroyed and the builder registered for the new one runs. Two counters on the fixture, builds
 * and destroyed, show how often each happened. Asynchronous loads, lookups during teardown and the
 * clock are tested too.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

// Adds one to the given counter when destroyed; without a counter it only serves as something to
// find.
class Marker : public Component {
public:
    explicit Marker(int* destroyed = nullptr) : m_Destroyed(destroyed) {}

protected:
    void OnDestroy() override {
        if (m_Destroyed) ++*m_Destroyed;
    }

private:
    int* m_Destroyed;
};

class SceneTest : public rftest::EngineFixture {
protected:
    int destroyed = 0;
    int builds = 0;
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes after the base set-up, so Game gets index 1 behind the fixture's own Test scene at
        // 0. The builder captures this to reach the counters and runs anew on each load.
        engine->scenes().RegisterScene("Game", [this](Scene& s) {
            ++builds;
            s.CreateObject("Board")->AddComponent<Marker>(&destroyed);
        });
    }
};

TEST_F(SceneTest, RegisteredByNameAndBuildIndex) {
    auto& sm = engine->scenes();
    EXPECT_EQ(sm.BuildIndexOf("Test"), 0);
    EXPECT_EQ(sm.BuildIndexOf("Game"), 1);
    EXPECT_EQ(sm.SceneNameOf(1), "Game");
    EXPECT_EQ(sm.sceneCountInBuildSettings(), 2);
    LogCapture log;
    sm.LoadScene("Nowhere");
    sm.LoadScene(7);
    // One error for the unknown name and one for the unknown index. Neither request may leave a
    // load pending, or the end of the frame would try to carry it out.
    EXPECT_EQ(log.Count("not registered", LogLevel::Error) + log.Count("no scene with build index", LogLevel::Error), 2);
    EXPECT_FALSE(sm.HasPendingLoad());
}

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndRebuildsTheScene) {
    engine->scenes().LoadScene(1);
    EXPECT_EQ(engine->scenes().activeScene().name(), "Test");
    Frames(1);
    EXPECT_EQ(engine->scenes().activeScene().name(), "Game");
    Ref<GameObject> first(GameObject::Find("Board"));
    engine->scenes().LoadScene("Game");
    Frames(1);
    EXPECT_FALSE(first);  // the old object is gone, a new one stands in its place
    EXPECT_NE(GameObject::Find("Board"), nullptr);
    // Game was built by both loads, but only the first Board has been destroyed; the second still
    // stands.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoadsWithTheirChildren) {
    GameObject* keeper = Make("GameManagers");
    GameObject* child = Make("Manager", &keeper->transform());
    child->AddComponent<Marker>(&destroyed);
    // Marking the root is enough: the child and its Marker are kept with it, at the same address.
    engine->scenes().DontDestroyOnLoad(*keeper);
    engine->scenes().LoadScene("Game");
    Frames(1);
    EXPECT_EQ(GameObject::Find("GameManagers/Manager"), child);
    EXPECT_EQ(destroyed, 0);
    // An object parented under a persistent one later moves to its scene.
    GameObject* late = Make("Late");
    late->transform().SetParent(&keeper->transform());
    // This second load shows that Late was really taken over; had it stayed in the Game scene, it
    // would be gone after the reload.
    engine->scenes().LoadScene("Game");
    Frames(1);
    EXPECT_NE(GameObject::Find("GameManagers/Late"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto op = engine->scenes().LoadSceneAsync("Game");
    // Set before any frame runs, so the load cannot complete first. It then stops at a progress of
    // 0.9 with the old scene active, however many frames pass, until the flag is set again.
    op->allowSceneActivation = false;
    int completions = 0;
    auto sub = op->completed.Add([&] { ++completions; });
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    Frames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine->scenes().activeScene().name(), "Test");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    // The completed event is raised once, in the frame that activates the scene.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine->scenes().activeScene().name(), "Game");
}

// Looks around while being destroyed, as managers do when they unsubscribe.
class Curious : public Component {
public:
    explicit Curious(int& found) : m_Found(found) {}

protected:
    void OnDestroy() override {
        // The argument true widens the search to inactive objects, so a Marker on its way out
        // would be found if such objects were not left out.
        if (FindObjectOfType<Marker>(true)) ++m_Found;
        if (GameObject::Find("Board")) ++m_Found;
    }

private:
    int& m_Found;
};

TEST_F(SceneTest, HooksThatLookAroundDuringTeardownAreSafe) {
    int found = 0;
    engine->scenes().RegisterScene("Nosy", [&](Scene& s) {
        s.CreateObject("Board")->AddComponent<Marker>();
        s.CreateObject("Nosy")->AddComponent<Curious>(found);
    });
    engine->scenes().LoadSceneImmediate("Nosy");
    engine->scenes().LoadSceneImmediate("Nosy");  // reload: the old scene tears down first
    EXPECT_EQ(found, 0);  // objects being destroyed are never found
    // Curious refers to the local variable found, so its scene has to be torn down before this
    // function returns.
    engine.reset();       // shutdown tears down with the scene manager still in place
    SUCCEED();
}

TEST_F(SceneTest, ClockScalesGameTimeButNotRealTime) {
    Frames(60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4);
    Time::SetTimeScale(0.5f);
    Frames(60);
    // 60 frames at scale 1 add 1.0 s and 60 at scale 0.5 add 0.5 s. Unscaled time gains 1.0 s both
    // times, which makes 2.0.
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4);
    EXPECT_EQ(Time::frameCount(), 120u);
}

}  // namespace
