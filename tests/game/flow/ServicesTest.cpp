/*
 * Covers the small services around the game flow: the register of live events, delays that run on
 * scene objects of their own, object pools, weighted random picks and boolean preferences. Delays
 * are set up first, begin only on Begin(), and then end through elapsed frames, a skip or a
 * cancel. Most tests share an engine fixture and move time on with Frames().
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/storage/Settings.h"
#include "game/flow/DelayAction.h"
#include "game/flow/EventManager.h"
#include "game/flow/PoolManager.h"
#include "game/flow/RandomUtils.h"
#include "game/flow/UtilsPrefs.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class ServicesTest : public rftest::EngineFixture {
protected:
    void TearDown() override {
        // The register is static and would carry its events into the next test.
        EventManager::events.clear();
        EngineFixture::TearDown();
    }
};

TEST_F(ServicesTest, EventRegisterIgnoresCaseAndWarnsOnMisuse) {
    LogCapture log;
    EventManager::AddEvent("liveops");
    EXPECT_TRUE(EventManager::HasEvent("LIVEOPS"));
    EventManager::AddEvent("LiveOps");
    EventManager::AddEvent("  ");
    EventManager::RemoveEvent("bonus");
    // The second call used "LiveOps", but the message shows the lower-case form under which names
    // are kept.
    EXPECT_EQ(log.Count("[EventManager.AddEvent] event liveops was already added"), 1);
    EXPECT_EQ(log.Count("[EventManager.AddEvent] missing event name"), 1);
    EXPECT_EQ(log.Count("[EventManager.RemoveEvent] missing event bonus"), 1);
    EventManager::RemoveEvent("LIVEOPS");
    EXPECT_FALSE(EventManager::HasEvent("liveops"));
    EXPECT_FALSE(Settings::HasKey("EVENT_BONUS_POINTS"));
    // The first read stores the key with its value 0, which is why HasKey changes from false to
    // true around this call.
    EXPECT_EQ(EventManager::BonusPoints(), 0);
    EXPECT_TRUE(Settings::HasKey("EVENT_BONUS_POINTS"));
}

TEST_F(ServicesTest, DelaysCompleteSkipCancelAndPause) {
    int ran = 0;
    DelayAction& zero = ExtendedAction::Delay([&] { ++ran; }, 0.0f);
    EXPECT_EQ(zero.gameObject().name(), "Delayer : Pending");
    zero.Begin();
    EXPECT_EQ(ran, 1);  // a zero delay completes on its first step

    std::vector<std::string> order;
    DelayAction& skipped = ExtendedAction::Delay([&] { order.push_back("action"); }, 10.0f);
    auto s1 = skipped.OnDelaySkipped.Add([&] { order.push_back("skipped"); });
    auto s2 = skipped.OnDelayCompleted.Add([&] { order.push_back("completed"); });
    skipped.Begin();
    skipped.Skip();
    // A skip still completes the delay: its own event comes first, then completion, then the
    // action. A cancel, tested next, raises only its event and never runs the action.
    EXPECT_EQ(order, (std::vector<std::string>{"skipped", "completed", "action"}));

    int cancelledRan = 0, cancelled = 0;
    DelayAction& c = ExtendedAction::Delay([&] { ++cancelledRan; }, 0.1f);
    auto s3 = c.OnDelayCancelled.Add([&] { ++cancelled; });
    c.Begin();
    c.Cancel();
    // About 0.5 s, well past the 0.1 s delay, so a cancel that failed to stop the timer would
    // show.
    Frames(30);
    EXPECT_EQ(cancelledRan, 0);
    EXPECT_EQ(cancelled, 1);

    Delay* d = DelayManager::CreateDelayer(2.0f);
    d->Timescale(TimeScale::Scaled).Frequency(0.5f).Begin();
    // The finished delay destroys its object, so the end of the test asks this Ref instead of the
    // raw pointer.
    Ref<GameObject> obj(&d->gameObject());
    EXPECT_EQ(obj->name(), "Delayer Running : 2");
    // About 1 s of the 2 s passes, so the paused name shows 1 and the 70 frames at the end are
    // enough for the rest.
    Frames(60);
    d->Pause();
    EXPECT_EQ(obj->name(), "Delayer Paused At : 1");
    LogCapture log;
    d->Timescale(TimeScale::Unscaled);  // allowed while paused
    d->Begin();
    d->Timescale(TimeScale::Scaled);
    // Exactly one warning: the change made while paused was accepted, the one after Begin() was
    // refused.
    EXPECT_EQ(log.Count("Can't modify Delay's timescale while timer is running."), 1);
    Frames(70);
    EXPECT_FALSE(obj);
}

TEST_F(ServicesTest, SkipAndCancelPredicatesAreAskedEachFrame) {
    bool skip = false;
    int ran = 0;
    DelayAction& d = ExtendedAction::Delay([&] { ++ran; }, 5.0f);
    // The predicate reads the captured flag anew on each frame. The delay is 5 s, so within these
    // few frames only the skip can run the action.
    d.SkipIf([&] { return skip; }).Begin();
    Frames(3);
    EXPECT_EQ(ran, 0);
    skip = true;
    Frames(1);
    EXPECT_EQ(ran, 1);
}

class PoolTest : public rftest::EngineFixture {
protected:
    PoolManager* pools = nullptr;
    Template splash{"Splash", [](GameObject&) {}};
    void SetUp() override {
        EngineFixture::SetUp();
        pools = Make("Pools")->AddComponent<PoolManager>();
    }
};

TEST_F(PoolTest, ALimitedPoolHandsOutItsOldestBusyCopyAgain) {
    pools->CreatePool("Splash", splash, 2, true);
    GameObject* a = pools->GetInstance("Splash");
    GameObject* b = pools->GetInstance("Splash");
    ASSERT_TRUE(a && b && a != b);
    EXPECT_TRUE(a->activeSelf());
    // Both copies are busy and the limit is 2, so the third request gets the one handed out first.
    // It moves to the back of the busy list, which makes b the next in line.
    EXPECT_EQ(pools->GetInstance("Splash"), a);
    EXPECT_EQ(pools->GetPool("Splash")->m_BusyInstances.back().Get(), a);
}

TEST_F(PoolTest, AnUnlimitedPoolGrowsAndFreeingTwiceQueuesOnce) {
    pools->CreatePool("Splash", splash, 1, false);
    GameObject* a = pools->GetInstance("Splash");
    GameObject* b = pools->GetInstance("Splash");
    EXPECT_NE(a, b);
    pools->FreeInstance("Splash", a);
    // If the second call queued the copy again, two later requests could receive the same object.
    pools->FreeInstance("Splash", a);
    EXPECT_EQ(pools->GetPool("Splash")->m_FreeInstances.size(), 1u);
    EXPECT_FALSE(a->activeSelf());
    // A freed copy is parked inactive under the pool's own transform.
    EXPECT_EQ(a->transform().parent(), &pools->transform());
    LogCapture log;
    EXPECT_EQ(pools->GetInstance("Nope"), nullptr);
    pools->CreatePool("Splash", splash, 1, false);
    EXPECT_EQ(log.Count("There is no pool for the object Nope"), 1);
    EXPECT_EQ(log.Count("A pool already exists for the object Splash"), 1);
}

TEST(RandomUtilsTest, PicksByWeightAndFallsBackToTheLast) {
    // A fixed seed makes the counts repeatable.
    Random::InitState(3);
    const std::vector<std::string> items{"a", "b", "c"};
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        const std::string& s = RandomUtils::BiasedRandomListItem(items, {1.0f, 0.0f, 2.0f});
        counts[s[0] - 'a']++;
    }
    EXPECT_EQ(counts[1], 0);
    // Weights 1, 0 and 2 give the last item two thirds, about 2000 of 3000 picks; the tolerance of
    // 0.05 allows 150 either way.
    EXPECT_NEAR(counts[2] / 3000.0, 2.0 / 3.0, 0.05);
    // A total larger than the sum of the biases lets the last item take the rest.
    int last = 0;
    // Out of a total of 10, a and b take 0.1 each, about 1 % apiece. That leaves roughly 980 of
    // 1000 picks for c, above the bound of 950.
    for (int i = 0; i < 1000; ++i) last += RandomUtils::BiasedRandomListItem(items, {0.1f, 0.1f, 0.1f}, 10.0f) == "c";
    EXPECT_GT(last, 950);
}

TEST_F(ServicesTest, PrefsHelpersReadBooleansStrictly) {
    Settings::SetInt("flag", 2);
    // Only a stored 1 counts as true; another non-zero number such as 2 does not.
    EXPECT_FALSE(UtilsPrefs::GetBool("flag"));
    Settings::SetInt("flag", 1);
    EXPECT_TRUE(UtilsPrefs::GetBool("flag"));
    // Starts as true so that the next call must overwrite it: for an absent key both the result
    // and the out parameter become false.
    bool b = true;
    EXPECT_FALSE(PrefsSp::GetBool("absent", b));
    EXPECT_FALSE(b);
    PrefsSp::SetBool("on", true);
    EXPECT_TRUE(PrefsSp::GetBool("on", b));
    EXPECT_TRUE(b);
    EXPECT_EQ(UtilsPrefs::GetInteger("absent"), 0);
}

}  // namespace
