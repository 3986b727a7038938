/*
 * Checks how coroutines started on a component are resumed by the engine's frames and what ends
 * them. StartRoutine runs the body up to its first wait; after that each frame resumes the
 * routines whose wait is over. The small routines here report through references to the test's
 * local variables, so those must live as long as the routine may run. Frame counts assume 1/60 s a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class Host : public Component {};

class RoutineTest : public rftest::EngineFixture {
protected:
    Host* host = nullptr;
    void SetUp() override {
        // The base set-up comes first, since Make needs the engine that it provides.
        EngineFixture::SetUp();
        host = Make("Host")->AddComponent<Host>();
    }
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("frame");
    co_await WaitForSeconds{0.5f};
    log.push_back("half-second");
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenFollowsTheFrames) {
    std::vector<std::string> log;
    RoutineHandle h = host->StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    // Frame 1 only reached the half-second wait. 29 frames after it make about 0.483 s, so nothing
    // is logged yet; the 30th completes the 0.5 s.
    Frames(29);
    EXPECT_EQ(log.size(), 2u);
    Frames(1);
    EXPECT_EQ(log.back(), "half-second");
    EXPECT_FALSE(h.IsRunning());
}

Routine RealTimeWait(bool& done) {
    co_await WaitForSecondsRealtime{0.25f};
    done = true;
}
Routine GameTimeWait(bool& done) {
    co_await WaitForSeconds{0.25f};
    done = true;
}

TEST_F(RoutineTest, RealTimeWaitsAdvanceWhileTheTimeScaleIsZero) {
    bool real = false, game = false;
    Time::SetTimeScale(0.0f);
    host->StartRoutine(RealTimeWait(real));
    host->StartRoutine(GameTimeWait(game));
    // 20 frames are about 0.33 s of real time, enough for the 0.25 s wait, while game time stands
    // still at scale 0. The second 20 frames then finish the other wait.
    Frames(20);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1.0f);
    Frames(20);
    EXPECT_TRUE(game);
}

Routine UntilFlag(bool& flag, int& resumed) {
    // The condition reads the caller's flag through the reference, so a change made between frames
    // is seen at the next check.
    co_await WaitUntil{[&] { return flag; }};
    ++resumed;
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameAfterTheConditionHolds) {
    bool flag = false;
    int resumed = 0;
    host->StartRoutine(UntilFlag(flag, resumed));
    Frames(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(resumed, 1);
}

// Counts once on starting and once for each frame it is resumed in, so after n frames ticks is n +
// 1.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopsWithItsOwnerDestroyedOrDeactivatedOrByHandle) {
    int a = 0, b = 0, c = 0;
    Host* other = Make("Other")->AddComponent<Host>();
    Host* third = Make("Third")->AddComponent<Host>();
    host->StartRoutine(Forever(a));
    other->StartRoutine(Forever(b));
    RoutineHandle hc = third->StartRoutine(Forever(c));
    Frames(2);
    Destroy(&host->gameObject());
    other->gameObject().SetActive(false);
    hc.Stop();
    Frames(3);
    // All three counters are at 3 after the start and two frames. Destroy acts at the end of the
    // next frame, so a gains one more, while deactivation and Stop take effect before it.
    EXPECT_EQ(a, 4);  // the frame of Destroy still ran it; then gone
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 3);
    other->gameObject().SetActive(true);  // deactivation stopped it for good
    Frames(2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await NextFrame{};
    log.push_back("child-end");
}
Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent-start");
    // The child starts at once inside the parent's own start, and the parent goes on only when the
    // child has run to its end.
    co_await Child(log);
    log.push_back("parent-end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
    std::vector<std::string> log;
    host->StartRoutine(Parent(log));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

Routine SelfStopping(RoutineHandle& self, int& after) {
    // This wait is needed before self is used: the body runs inside StartRoutine, and the caller's
    // handle is assigned only after that returns.
    co_await NextFrame{};
    self.Stop();
    co_await NextFrame{};
    // Must not be reached: a routine stopped from inside is not resumed after its next wait.
    ++after;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    RoutineHandle self;
    int after = 0;
    self = host->StartRoutine(SelfStopping(self, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    int ticks = 0;
    host->StartRoutine(Throws());
    host->StartRoutine(Forever(ticks));
    Frames(3);
    EXPECT_EQ(log.Count("routine failed", LogLevel::Error), 1);
    // One tick on starting plus three frames gives 4, so the other routine's exception cost this
    // one no frame.
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    int ticks = 0;
    host->gameObject().SetActive(false);
    LogCapture log;
    // Calling Forever only creates the routine. As StartRoutine refuses it, the body is never
    // entered, ticks stays 0 and the handle reports not running.
    RoutineHandle h = host->StartRoutine(Forever(ticks));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log.Count("inactive", LogLevel::Warning), 1);
}

}  // namespace
