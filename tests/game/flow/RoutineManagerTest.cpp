/*
 * Exercises the shared runner that hosts coroutines for code without a component of its own.
 * Instance() creates it on demand, it lives as long as its scene, and it starts or stops routines
 * at once, after a real-time delay or by a registered name. Counters passed by reference show how
 * far a routine got.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "game/flow/RoutineManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class RoutineManagerTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->scenes().RegisterScene("Other", [](rf::Scene&) {});
    }
    int RunnerObjects() {
        int n = 0;
        rf::ForEachLoadedObject(true, [&](rf::GameObject& go) {
            n += go.name() == RoutineManager::ObjectName;
            return false;
        });
        return n;
    }
    // The body does not run until a runner starts it. It then reaches the first co_await at once,
    // giving 1, and the following frame gives 2.
    static rf::Routine Count(int& counter) {
        ++counter;
        co_await rf::NextFrame{};
        ++counter;
    }
};

TEST_F(RoutineManagerTest, TheFirstAccessCreatesOneRunnerAndLaterOnesReuseIt) {
    EXPECT_EQ(RunnerObjects(), 0);
    RoutineManager* first = RoutineManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RoutineManager::Instance(), first);
    EXPECT_EQ(RunnerObjects(), 1);
    int n = 0;
    EXPECT_TRUE(first->StartExternalRoutine(Count(n)).has_value());
    EXPECT_EQ(n, 1);
    Frames(1);
    EXPECT_EQ(n, 2);
}

TEST_F(RoutineManagerTest, ASceneChangeEndsTheRunnerAndItsRoutines) {
    int n = 0;
    rf::Ref<RoutineManager> old(RoutineManager::Instance());
    // The counter is a parameter, not a capture: a coroutine keeps its parameters, while the
    // temporary lambda is gone by the time it would resume.
    old->StartExternalRoutine([](int& counter) -> rf::Routine {
        ++counter;
        co_await rf::WaitForSecondsRealtime{0.5f};
        ++counter;
    }(n));
    engine->scenes().LoadScene("Other");
    // 60 frames are about 1 s, twice the wait, so a surviving routine would have raised the
    // counter again.
    Frames(60);
    EXPECT_FALSE(old);
    EXPECT_EQ(n, 1) << "the routine never resumed";
    EXPECT_NE(RoutineManager::Instance(), nullptr);
    EXPECT_EQ(RunnerObjects(), 1);
}

TEST_F(RoutineManagerTest, DelayedStartsAndStopsCountRealTimeEvenWhenTheGameIsPaused) {
    RoutineManager* runner = RoutineManager::Instance();
    rf::Time::SetTimeScale(0.0f);
    int n = 0;
    runner->StartExternalRoutineDelayed(Count(n), 2.0f);
    // With the game clock at zero only real time counts: 110 frames are about 1.83 s, short of 2
    // s, and 15 more make about 2.08 s.
    Frames(110);
    EXPECT_EQ(n, 0);
    Frames(15);
    EXPECT_GE(n, 1);

    bool stopped = true;
    auto forever = [](bool& flag) -> rf::Routine {
        flag = false;
        while (true) co_await rf::NextFrame{};
    };
    auto handle = runner->StartExternalRoutine(forever(stopped));
    ASSERT_TRUE(handle && handle->IsRunning());
    runner->StopExternalRoutineDelayed(*handle, 1.0f);
    // The same margin for the stop: about 0.83 s is too early, about 1.08 s is past the 1 s delay.
    Frames(50);
    EXPECT_TRUE(handle->IsRunning());
    Frames(15);
    EXPECT_FALSE(handle->IsRunning());
    rf::Time::SetTimeScale(1.0f);
}

TEST_F(RoutineManagerTest, NamedMethodsStartWithTheirArgumentAndStopByName) {
    RoutineManager* runner = RoutineManager::Instance();
    int total = 0;
    runner->AddRoutineMethod("Add", [&total](const std::any& arg) -> rf::Routine {
        // A start without an argument arrives as an empty std::any and steps by 1. Another type
        // than int would make any_cast throw.
        const int step = arg.has_value() ? std::any_cast<int>(arg) : 1;
        return [](int& t, int s) -> rf::Routine {
            while (true) {
                t += s;
                co_await rf::NextFrame{};
            }
        }(total, step);
    });
    auto a = runner->StartExternalRoutine("Add", std::any(10));
    auto b = runner->StartExternalRoutine("Add");
    // Both routines ran up to their first wait when started: 10 + 1. Stopping by name then ends
    // both, so the total stays at 11.
    EXPECT_EQ(total, 11);
    runner->StopExternalRoutine("Add");
    Frames(2);
    EXPECT_EQ(total, 11);
    EXPECT_FALSE(a->IsRunning());
    EXPECT_FALSE(b->IsRunning());

    rf::LogCapture log;
    EXPECT_FALSE(runner->StartExternalRoutine("Missing").has_value());
    EXPECT_TRUE(log.Contains("no routine method named Missing"));
}

TEST_F(RoutineManagerTest, ARunnerWhoseObjectIsGoingStartsNothingAndSaysNothing) {
    RoutineManager* runner = RoutineManager::Instance();
    // The object is only marked here and goes later, so the pointer can still be used. "Any" was
    // never registered, yet no warning appears, which shows that the runner checks its own object
    // before it looks up the name.
    rf::Destroy(&runner->gameObject());
    rf::LogCapture log;
    int n = 0;
    EXPECT_FALSE(runner->StartExternalRoutine(Count(n)).has_value());
    EXPECT_FALSE(runner->StartExternalRoutine("Any").has_value());
    runner->StartExternalRoutineDelayed(Count(n), 0.0f);
    runner->StopExternalRoutine("Any");
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_NE(RoutineManager::Instance(), runner) << "a going runner is replaced";
}

}  // namespace
