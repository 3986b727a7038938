/*
 * Pins down when the engine calls component hooks and when it destroys objects. Probe components
 * write their hook calls to the fixture's journal, the tests run a set number of frames, and the
 * journal lines or Probe's counters are then compared. The expected numbers rest on frames of 1/60
 * s and on Destroy taking effect at the end of a frame. Lookup by name, tag and type, and
 * exceptions thrown from hooks, are covered as well.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "tests/support/EngineFixture.h"

using namespace rf;
using rftest::Journal;

namespace {

// Records each hook as id plus hook name, so that one journal shows the order across several
// objects. Update and LateUpdate are logged on their first call only, which keeps the expected
// lists short; the counters hold the full numbers. FixedUpdate is counted but not logged.
class Probe : public Component {
public:
    Probe(Journal& j, std::string id) : m_J(j), m_Id(std::move(id)) {}
    int updates = 0, lates = 0, fixeds = 0;

protected:
    void Awake() override { m_J.Add(m_Id + ".Awake"); }
    void OnEnable() override { m_J.Add(m_Id + ".OnEnable"); }
    void Start() override { m_J.Add(m_Id + ".Start"); }
    void Update() override {
        ++updates;
        if (updates == 1) m_J.Add(m_Id + ".Update");
    }
    void LateUpdate() override {
        ++lates;
        if (lates == 1) m_J.Add(m_Id + ".LateUpdate");
    }
    void FixedUpdate() override { ++fixeds; }
    void OnDisable() override { m_J.Add(m_Id + ".OnDisable"); }
    void OnDestroy() override { m_J.Add(m_Id + ".OnDestroy"); }

private:
    Journal& m_J;
    std::string m_Id;
};

// Does nothing per frame: must not stay on the per-frame lists.
class Passive : public Component {};

class LifecycleTest : public rftest::EngineFixture {};

TEST_F(LifecycleTest, HooksRunInOrderAcrossTheFirstFrames) {
    Journal& j = journal;
    GameObject* go = Make("A");
    go->AddComponent<Probe>(j, "a");
    // Awake and OnEnable run inside AddComponent on an active object, before any frame. Start
    // waits for the first frame and comes ahead of the first Update.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildsWakeEveryComponentBeforeAnyIsEnabled) {
    Journal& j = journal;
    // The builder adds a component to the root before the child even exists. Outside a template
    // that would give first.Awake and first.OnEnable in a row; within Instantiate the enabling
    // waits until the whole tree is awake.
    Template t{"Pair", [&](GameObject& root) {
                   root.AddComponent<Probe>(j, "first");
                   GameObject* child = GameObject::Create("Child", &root.transform());
                   child->AddComponent<Probe>(j, "second");
               }};
    Instantiate(t);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"first.Awake", "second.Awake", "first.OnEnable", "second.OnEnable"}));
}

TEST_F(LifecycleTest, UpdatesFollowCreationOrderAndSkipDisabledAndInactive) {
    Journal& j = journal;
    std::vector<Probe*> probes;
    for (int i = 0; i < 3; ++i) probes.push_back(Make("P" + std::to_string(i))->AddComponent<Probe>(j, std::to_string(i)));
    Frames(1);
    EXPECT_LT(j.IndexOf("0.Update"), j.IndexOf("1.Update"));
    EXPECT_LT(j.IndexOf("1.Update"), j.IndexOf("2.Update"));
    probes[1]->SetEnabled(false);
    probes[2]->gameObject().SetActive(false);
    Frames(2);
    // One frame ran with all three active and two more after the changes, so the untouched probe
    // has 1 + 2 = 3 updates and the others stay at 1. Disabling the component and deactivating its
    // object both stop the updates and both call OnDisable.
    EXPECT_EQ(probes[0]->updates, 3);
    EXPECT_EQ(probes[1]->updates, 1);
    EXPECT_EQ(probes[2]->updates, 1);
    EXPECT_TRUE(j.Has("1.OnDisable"));
    EXPECT_TRUE(j.Has("2.OnDisable"));
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksLeaveTheLists) {
    Make("A")->AddComponent<Passive>();
    Journal& j = journal;
    Make("B")->AddComponent<Probe>(j, "b");
    Frames(2);
    // Two components were added, but Passive overrides no hook, so only the Probe is left in the
    // update list.
    EXPECT_EQ(engine->updateListSize(), 1u);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
    Journal& j = journal;
    GameObject* parent = Make("Parent");
    parent->SetActive(false);
    GameObject* child = Make("Child", &parent->transform());
    child->AddComponent<Probe>(j, "c");
    // The parent is inactive, so even Awake is held back when the component is added.
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake is called once in a lifetime; later activations only pair OnDisable with OnEnable.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndCutsHandles) {
    Journal& j = journal;
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", &parent->transform());
    child->AddComponent<Probe>(j, "c");
    // Refs are used because the plain pointers dangle once the frame has ended. A Ref turns false
    // when its target is destroyed, and that can still be asked afterwards.
    Ref<GameObject> parentRef(parent);
    Ref<Probe> probeRef(child->GetComponent<Probe>());
    Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the destruction point
    EXPECT_TRUE(parent->IsDestroying());
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(j.Has("c.OnDisable"));
    EXPECT_TRUE(j.Has("c.OnDestroy"));
    // Only the parent was passed to Destroy; the count of 0 shows that the child went with it.
    EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = Make("Popup");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s delay. Two more make about 0.517
    // s, so the test does not hang on how the sum rounds at exactly frame 30.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    Journal& j = journal;
    GameObject* go = Make("A");
    Probe* p = go->AddComponent<Probe>(j, "a");
    Destroy(p);
    Frames(1);
    // The object itself is still valid here and can be asked for its components; p must not be
    // used any more.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(j.Has("a.OnDestroy"));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
    Journal& j = journal;
    Probe* p = Make("A")->AddComponent<Probe>(j, "a");
    // Set before the first frame so that the whole sum is cut into the same steps. 7/60 divided by
    // 2/60 is 3.5: three steps run and the half step left over does not.
    engine->clock().fixedDeltaTime = 1.0f / 30.0f;
    Frames(1);  // Start happens in frame 1; 1/60 accumulated
    Frames(6);  // 7/60 in all -> 3 steps of 1/30
    EXPECT_EQ(p->fixeds, 3);
}

TEST_F(LifecycleTest, FindByTypeNameAndTag) {
    GameObject* a = Make("Alpha");
    a->SetTag("Fail");
    GameObject* b = Make("Beta", &a->transform());
    b->AddComponent<Passive>();
    GameObject* hidden = Make("Hidden");
    hidden->SetTag("Fail");
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Alpha"), a);
    EXPECT_EQ(GameObject::Find("Alpha/Beta"), b);
    // Find skips inactive objects, and the tag searches below do the same, so Hidden does not
    // count although it carries the tag.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Fail"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Fail").size(), 1u);
    EXPECT_EQ(a->GetComponentInChildren<Passive>(), b->GetComponent<Passive>());
    // The search towards the parents starts at the object itself, so b finds its own component.
    EXPECT_EQ(b->GetComponentInParent<Passive>(), b->GetComponent<Passive>());
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    // Its object is created before the Probe's, so it throws first in each frame; the Probe's two
    // updates show that the rest of the list still runs.
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Journal& j = journal;
    Make("T")->AddComponent<Thrower>();
    Probe* after = Make("P")->AddComponent<Probe>(j, "p");
    LogCapture log;
    Frames(2);
    EXPECT_EQ(after->updates, 2);
    // One entry for each of the two frames: a component that throws stays enabled and is called
    // again.
    EXPECT_EQ(log.Count("boom", LogLevel::Error), 2);
}

}  // namespace
