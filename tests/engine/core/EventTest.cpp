/*
 * Checks the event type that components use to talk to each other: Add hands back a Subscription,
 * Raise calls the handlers with its arguments, and losing the Subscription ends the handler. The
 * cases cover call order, handlers added or removed while a Raise is under way, one-time handlers,
 * and a Subscription or an event that outlives the other. The last case runs on the engine
 * fixture, because there the Subscription lives inside a component.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

TEST(EventTest, HandlersRunInOrderWithArguments) {
    Event<int, std::string> ev;
    std::vector<std::string> seen;
    // The subscriptions must be kept in a and b. A discarded one would end its handler at once,
    // and neither the order nor the count of 2 could be seen.
    auto a = ev.Add([&](int n, std::string s) { seen.push_back("a" + std::to_string(n) + s); });
    auto b = ev.Add([&](int n, std::string s) { seen.push_back("b" + std::to_string(n) + s); });
    ev.Raise(1, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x"}));
    EXPECT_EQ(ev.ListenerCount(), 2u);
}

TEST(EventTest, SubscriptionEndsItsHandler) {
    Event<> ev;
    int calls = 0;
    {
        auto sub = ev.Add([&] { ++calls; });
        ev.Raise();
    }
    ev.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ev.HasListeners());
}

TEST(EventTest, SelfRemovingHandlerAndRemovalOfOthersDuringDispatch) {
    Event<> ev;
    std::vector<std::string> seen;
    // Both are declared ahead of the handlers so that the first lambda can capture them by
    // reference; other is filled in before the first Raise.
    Subscription self, other;
    self = ev.Add([&] {
        seen.push_back("self");
        self.Reset();
        other.Reset();  // removed before its turn: never called
    });
    other = ev.Add([&] { seen.push_back("other"); });
    auto last = ev.Add([&] { seen.push_back("last"); });
    ev.Raise();
    ev.Raise();
    // The first Raise logs self and last, the second only last, as self and other are gone by
    // then.
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "last", "last"}));
}

TEST(EventTest, HandlersAddedDuringDispatchWaitForTheNextOne) {
    Event<> ev;
    int late = 0;
    Subscription added;
    auto first = ev.Add([&] {
        // Without this guard each Raise would replace the subscription with a new one, and the
        // added handler would never get its turn. With it, late is 0 after the first Raise and 1
        // after the second.
        if (!added.Active()) added = ev.Add([&] { ++late; });
    });
    ev.Raise();
    EXPECT_EQ(late, 0);
    ev.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, AddOnceRunsOneTime) {
    Event<int> ev;
    int sum = 0;
    // No Subscription is held here, yet the handler lives until its first call: the 2 is added and
    // the 5 is not.
    ev.AddOnce([&](int n) { sum += n; });
    ev.Raise(2);
    ev.Raise(5);
    EXPECT_EQ(sum, 2);
}

TEST(EventTest, SubscriptionOutlivingTheEventIsHarmless) {
    Subscription sub;
    {
        Event<> ev;
        sub = ev.Add([] {});
    }
    sub.Reset();
    EXPECT_FALSE(sub.Active());
}

class Listener : public Component {
public:
    Listener(Event<>& ev, int& calls) : m_Ev(ev), m_Calls(calls) {}

protected:
    void OnEnable() override {
        // OnEnable runs again on each reactivation, so the check keeps the handler already in
        // place. The lambda captures this, which holds good only because m_Sub is a member and
        // ends the handler together with the component.
        if (!m_Sub.Active()) m_Sub = m_Ev.Add([this] { ++m_Calls; });
    }

private:
    Event<>& m_Ev;
    int& m_Calls;
    Subscription m_Sub;
};

class EventComponentTest : public rftest::EngineFixture {};

TEST_F(EventComponentTest, HandlerOfADestroyedComponentIsNeverCalled) {
    static Event<> shared;  // static, like the game's phase event: it outlives the scene
    int calls = 0;
    GameObject* go = Make("L");
    go->AddComponent<Listener>(shared, calls);
    shared.Raise();
    Destroy(go);
    // Destroy is deferred, so a frame has to pass before the component and its subscription are
    // gone.
    Frames(1);
    shared.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shared.HasListeners());
}

}  // namespace
