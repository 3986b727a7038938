/*
 * Tests the manager's rules for tweens that end early or interact: killing by target, dead
 * targets, callback order, calls back into the manager from callbacks, the two clocks, delayed
 * calls and exceptions. Tests create tweens, call Update with a game time step and an unscaled
 * step, then look at the floats, write counts, log and active count. Tweens are updated in
 * creation order, and several expectations depend on that, since one tween's callback can stop
 * another before its turn in the same update.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace rf {
namespace {

using tweentest::Linear;
using Log = std::vector<std::string>;

class TweenManagerTest : public ::testing::Test {
protected:
    TweenManager tweens;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Log log;

    void Step(float dt) { tweens.Update(dt, dt); }
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(TweenManagerTest, KillByTargetReachesOnlyThatTargetsTweensNestedOnesIncluded) {
    // Only the addresses of these two matter: a target is matched by pointer, and the empty second
    // member means it has no check for being alive.
    int ship = 0, shield = 0;
    Linear(tweens, a, 1.0f, 1.0f).SetTarget({&ship, {}}).OnComplete(Note("a"));
    Linear(tweens, b, 1.0f, 1.0f).SetTarget({&shield, {}}).OnComplete(Note("b"));
    float inShipPart = 0.0f, inShieldPart = 0.0f;
    SequenceHandle s = tweens.CreateSequence()
                           .Append(Linear(tweens, inShipPart, 1.0f, 1.0f).SetTarget({&ship, {}}))
                           .Join(Linear(tweens, inShieldPart, 1.0f, 1.0f).SetTarget({&shield, {}}));
    Step(0.25f);

    // The count is one standalone tween plus one part inside the sequence. Both floats then stay
    // at 0.25, because a plain kill does not jump to the end value.
    EXPECT_EQ(tweens.Kill(&ship), 2);
    EXPECT_EQ(tweens.Kill(nullptr), 0);  // untargeted tweens are not a group
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(inShipPart, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(inShieldPart, 0.5f);
    EXPECT_TRUE(s.IsPlaying());  // the sequence goes on with its other part
    // These are `b` and the sequence; the surviving part is counted through its sequence, not
    // separately.
    EXPECT_EQ(tweens.CountActive(), 2u);

    // With completion asked for, both tweens jump to their end value of 1 before they go, and the
    // standalone one logs "b".
    EXPECT_EQ(tweens.Kill(&shield, true), 2);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(inShieldPart, 1.0f);
    EXPECT_EQ(log, (Log{"b"}));  // completions for Kill(.., true) only
    EXPECT_EQ(tweens.Kill(&shield), 0);
}

TEST_F(TweenManagerTest, TweensOfADeadTargetAreKilledSilentlyBeforeTheirSetterRuns) {
    bool alive = true;
    int writes = 0, delayedWrites = 0, partWrites = 0;
    TweenTarget target{&alive, [&alive] { return alive; }};
    TweenHandle plain = Linear(tweens, a, 1.0f, 1.0f, &writes).SetTarget(target).OnComplete(Note("plain"));
    // Its delay would run out during the 0.5 s step below, which takes it to 0.75 s, so zero
    // writes shows that the dead target stopped it and not the delay.
    Linear(tweens, b, 1.0f, 1.0f, &delayedWrites).SetDelay(0.5f).SetTarget(target);
    float other = 0.0f;
    SequenceHandle s = tweens.CreateSequence()
                           .Append(Linear(tweens, c, 1.0f, 1.0f, &partWrites).SetTarget(target))
                           .Join(Linear(tweens, other, 1.0f, 1.0f));
    Step(0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(partWrites, 1);

    alive = false;
    Step(0.5f);
    plain.Complete();  // dead target: no completion either
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(delayedWrites, 0);
    EXPECT_EQ(partWrites, 1);
    EXPECT_FALSE(plain.IsActive());
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_TRUE(log.empty());
}

// The first tween ends on the second step and clears the flag before the second tween has its
// turn. The flag therefore has to be checked just before each tween runs; a single check at the
// start of Update would allow a second write.
TEST_F(TweenManagerTest, ATargetDyingMidFrameStopsTheTweensAfterIt) {
    bool alive = true;
    int writes = 0;
    Linear(tweens, a, 1.0f, 0.5f).OnComplete([&alive] { alive = false; });
    Linear(tweens, b, 1.0f, 1.0f, &writes).SetTarget({&alive, [&alive] { return alive; }});
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(tweens.CountActive(), 0u);
}

TEST_F(TweenManagerTest, CallbacksRunInCreationOrderWithUpdateBeforeCompletion) {
    Linear(tweens, a, 1.0f, 0.5f).OnStart(Note("a start")).OnUpdate(Note("a update")).OnComplete(Note("a done"));
    Linear(tweens, b, 1.0f, 0.5f).OnStart(Note("b start")).OnUpdate(Note("b update")).OnComplete(Note("b done"));
    Step(0.25f);
    Step(0.25f);
    // Each tween finishes all its callbacks for a step before the next tween begins, so the log is
    // grouped by tween and not by kind of callback. OnStart appears on the first step alone.
    EXPECT_EQ(log, (Log{"a start", "a update", "b start", "b update", "a update", "a done", "b update", "b done"}));
}

TEST_F(TweenManagerTest, KillingFromInsideCallbacksIsSafe) {
    struct Case {
        const char* name;
        // Given the handles of three tweens (made in this order), wires the kill.
        std::function<void(TweenManager&, TweenHandle&, TweenHandle&, TweenHandle&)> wire;
        Log expected;
    };
    // The tweens last two updates, which decides what each kill can still prevent. A kill from x's
    // completion reaches y in the second update, just before y would finish, so "y done" is
    // missing. A completing kill from z's start comes in the first update, so "x done" is logged
    // ahead of the others.
    const Case cases[] = {
        {"itself from update",
         [](TweenManager&, TweenHandle& x, TweenHandle&, TweenHandle&) { x.OnUpdate([x] { x.Kill(); }); },
         {"y done", "z done"}},
        {"a later one from completion",
         [](TweenManager&, TweenHandle& x, TweenHandle& y, TweenHandle&) {
             x.OnComplete([y] { y.Kill(); });  // replaces "x done"
         },
         {"z done"}},
        {"an earlier one from completion, with completion",
         [](TweenManager&, TweenHandle& x, TweenHandle&, TweenHandle& z) { z.OnStart([x] { x.Kill(true); }); },
         {"x done", "y done", "z done"}},
        {"all from update",
         [](TweenManager& m, TweenHandle&, TweenHandle& y, TweenHandle&) { y.OnUpdate([&m] { m.KillAll(); }); },
         {}},
        {"by target from update",
         [](TweenManager& m, TweenHandle& x, TweenHandle&, TweenHandle& z) {
             // The manager's address merely serves as a distinct pointer to group by. As x updates
             // before z, z is killed ahead of its own first step.
             z.SetTarget({&m, {}});
             x.OnUpdate([&m] { m.Kill(&m); });
         },
         {"x done", "y done"}},
        {"itself by completing from update",
         [](TweenManager&, TweenHandle& x, TweenHandle&, TweenHandle&) { x.OnUpdate([x] { x.Complete(); }); },
         {"x done", "y done", "z done"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new manager for each case keeps tweens of one case out of the next one's log and
        // active count.
        TweenManager local;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        Log events;
        auto note = [&events](const char* what) { return [&events, what] { events.push_back(what); }; };
        TweenHandle hx = Linear(local, x, 1.0f, 0.5f).OnComplete(note("x done"));
        TweenHandle hy = Linear(local, y, 1.0f, 0.5f).OnComplete(note("y done"));
        TweenHandle hz = Linear(local, z, 1.0f, 0.5f).OnComplete(note("z done"));
        // Wiring comes after the "done" callbacks are set and before the first update, so a case
        // can replace a completion and still catch OnStart.
        k.wire(local, hx, hy, hz);
        // Four updates make 1 s, twice the duration, so tweens that were not killed have finished
        // and the active count must be zero.
        for (int i = 0; i < 4; ++i) local.Update(0.25f, 0.25f);
        EXPECT_EQ(events, k.expected);
        EXPECT_EQ(local.CountActive(), 0u);
    }
}

TEST_F(TweenManagerTest, ACompletionCanStartTheNextTweenWhichRunsFromTheNextUpdate) {
    TweenHandle next;
    Linear(tweens, a, 1.0f, 0.5f).OnComplete([&] {
        next = Linear(tweens, b, 1.0f, 0.5f).OnComplete([&] { Linear(tweens, c, 1.0f, 0.5f); });
    });
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(next.HasStarted());  // made during this update: waits for the next
    EXPECT_EQ(tweens.CountActive(), 1u);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // This step finishes `b`, whose completion creates the tween on `c`. That one stays at 0 until
    // the step after, which takes it to 0.5.
    Step(0.25f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(TweenManagerTest, UnscaledTweensAndCallsAdvanceWhileGameTimeIsFrozen) {
    bool realCall = false, gameCall = false;
    Linear(tweens, a, 1.0f, 1.0f).SetUnscaled();
    Linear(tweens, b, 1.0f, 1.0f);
    // The setting is made on the sequence alone, and its part follows that clock.
    tweens.CreateSequence().Append(Linear(tweens, c, 1.0f, 1.0f)).SetUnscaled();
    tweens.DelayedCall(
        0.5f, [&] { realCall = true; }, true);
    tweens.DelayedCall(0.5f, [&] { gameCall = true; });
    for (int i = 0; i < 2; ++i) tweens.Update(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(gameCall);
    // Now game time moves and real time stands still: the scaled tween and call react at once,
    // having gained nothing from the two frozen updates.
    tweens.Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenManagerTest, DelayedCallsFireOnceOrEveryLoopUnlessKilledFirst) {
    int once = 0, killed = 0, repeating = 0;
    // The call does not occupy the OnComplete slot, so adding a completion leaves it in place: the
    // counter reaches 1 and "done" is logged as well.
    TweenHandle single = tweens.DelayedCall(0.5f, [&] { ++once; }).OnComplete(Note("done"));
    TweenHandle doomed = tweens.DelayedCall(0.5f, [&] { ++killed; });
    // A loop count of -1 repeats until the kill. The steps add up to 1.5 s, so loops end at 0.5,
    // 1.0 and 1.5 and the count is 3.
    TweenHandle timer = tweens.DelayedCall(0.5f, [&] { ++repeating; }).SetLoops(-1);
    Step(0.25f);
    doomed.Kill();
    Step(0.25f);
    Step(1.0f);  // one long step passes two more ends of loop: both calls are made
    EXPECT_EQ(once, 1);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(repeating, 3);
    EXPECT_EQ(log, (Log{"done"}));
    EXPECT_FALSE(single.IsActive());
    timer.Kill();
    Step(1.0f);
    EXPECT_EQ(repeating, 3);
}

TEST_F(TweenManagerTest, ThrowingUserCodeKillsOnlyItsOwnTween) {
    std::vector<std::string> errors;
    // The handler is set through a free function, not on this manager, and it holds a reference to
    // the local `errors`. The message arrives as a view and is copied into a string.
    SetTweenErrorHandler([&errors](std::string_view message) { errors.emplace_back(message); });
    TweenHandle bad = Linear(tweens, a, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    TweenHandle badSetter =
        tweens.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("setter"); }, 1.0f, 1.0f);
    TweenHandle good = Linear(tweens, b, 1.0f, 1.0f);
    EXPECT_NO_THROW(Step(0.25f));
    // The second step shows that the failed tweens are gone: if they still ran, they would throw
    // again and there would be more than two errors.
    EXPECT_NO_THROW(Step(0.25f));
    // Clearing the handler before the ASSERT matters, because a failing ASSERT leaves the test at
    // once and the handler would keep a reference to a destroyed vector.
    SetTweenErrorHandler({});
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(badSetter.IsActive());
    EXPECT_FLOAT_EQ(b, 0.5f);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(errors[1].find("setter"), std::string::npos);
}

}  // namespace
}  // namespace rf
