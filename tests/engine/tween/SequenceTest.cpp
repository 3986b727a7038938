/*
 * Tests how a sequence places tweens, intervals, callbacks and other sequences on one timeline and
 * plays them. Each test builds a sequence through chained calls, advances the fixture's manager in
 * fixed steps, then compares the driven floats and a log of callbacks stamped with the fixture's
 * clock. The parts have to be added before the sequence first plays, and from then on the sequence
 * drives them. Loops, delays, nesting, long steps and early completion are all judged by those
 * same floats, log entries and handle states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace rf {
namespace {

using tweentest::Linear;

class SequenceTest : public ::testing::Test {
protected:
    TweenManager tweens;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    float now = 0.0f;
    std::vector<std::string> log;

    // The clock moves before the update, so a callback fired inside Update is logged with the time
    // at the end of the step. Game time and unscaled time advance together here.
    void Step(float dt) {
        now += dt;
        tweens.Update(dt, dt);
    }
    // The half-step margin keeps rounding from adding or losing a step: with dt = 0.25 and a
    // target of 0.75, it steps from 0.5 (0.625 < 0.75) and stops at 0.75. A target already reached
    // causes no update.
    void StepTo(float time, float dt = 0.25f) {
        while (now + dt * 0.5f < time) Step(dt);
    }
    // Logs `what` with the time of the step that fired it.
    std::function<void()> Note(std::string what) {
        // The time is read when the callback fires, not when it is made. Four characters are kept,
        // so 1.5 becomes "1.50" but 11.5 becomes "11.5".
        return [this, what] { log.push_back(what + "@" + std::to_string(now).substr(0, 4)); };
    }
    using Log = std::vector<std::string>;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksLandWhereExpected) {
    SequenceHandle s = tweens.CreateSequence();
    s.Append(Linear(tweens, a, 1.0f, 1.0f).OnComplete(Note("A")))     // [0, 1]
        .Join(Linear(tweens, b, 1.0f, 0.5f))                          // [0, 0.5]
        .AppendInterval(0.5f)                                         // length 1.5
        .AppendCallback(Note("call"))                                 // 1.5
        .Append(Linear(tweens, a, 3.0f, 1.0f).OnComplete(Note("C")))  // [1.5, 2.5], from wherever A left a
        .Insert(0.25f, Linear(tweens, c, 1.0f, 0.5f))                 // [0.25, 0.75]
        .InsertCallback(2.0f, Note("inserted"))
        .PrependInterval(0.5f)  // everything 0.5 s later; length 3
        .OnComplete(Note("sequence"));
    EXPECT_EQ(tweens.CountActive(), 1u);  // the parts belong to the sequence

    struct Point {
        float at, a, b, c;
    };
    // PrependInterval moves every range noted above by 0.5: the first tween on `a` runs over [0.5,
    // 1.5], the second over [2, 3], and `c` over [0.75, 1.25]. At 2.5 the second tween on `a` is
    // halfway from 1 to 3, which gives 2.
    const Point points[] = {
        {0.25f, 0.0f, 0.0f, 0.0f}, {0.75f, 0.25f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f, 0.5f},
        {1.5f, 1.0f, 1.0f, 1.0f},  {2.5f, 2.0f, 1.0f, 1.0f},   {3.0f, 3.0f, 1.0f, 1.0f},
    };
    for (const Point& p : points) {
        StepTo(p.at);
        SCOPED_TRACE(testing::Message() << "at " << p.at);
        EXPECT_FLOAT_EQ(a, p.a);
        EXPECT_FLOAT_EQ(b, p.b);
        EXPECT_FLOAT_EQ(c, p.c);
    }
    EXPECT_EQ(log, (Log{"A@1.50", "call@2.00", "inserted@2.50", "C@3.00", "sequence@3.00"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.CountActive(), 0u);
}

TEST_F(SequenceTest, OneLongStepPlaysThePartsInTimelineOrder) {
    // Both tweens drive `a`: the second must read its start after the first has finished.
    auto build = [&] {
        tweens.CreateSequence()
            .Append(Linear(tweens, a, 1.0f, 1.0f).OnComplete(Note("first")))
            .AppendCallback(Note("between"))
            .Append(Linear(tweens, a, 5.0f, 1.0f).OnComplete(Note("second")))
            .OnComplete(Note("sequence"));
    };
    build();
    // The first tween ends at 1 and the remaining 0.5 s takes the second halfway from 1 to 5, so
    // `a` is 3. Had the second read its start as 0, the result would be 2.5.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a, 3.0f);
    EXPECT_EQ(log, (Log{"first@1.50", "between@1.50"}));

    // The first sequence still has 0.5 s to run; left alive, it would go on writing `a` and
    // logging during the next step.
    tweens.KillAll();
    a = 0.0f;
    log.clear();
    build();
    Step(10.0f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(log, (Log{"first@11.5", "between@11.5", "second@11.5", "sequence@11.5"}));

    // Complete() fast-forwards the same way.
    a = 0.0f;
    log.clear();
    SequenceHandle s = tweens.CreateSequence()
                           .Append(Linear(tweens, a, 1.0f, 1.0f).OnComplete(Note("first")))
                           .AppendCallback(Note("between"))
                           .Append(Linear(tweens, a, 5.0f, 1.0f).OnComplete(Note("second")))
                           .OnComplete(Note("sequence"));
    Step(0.5f);
    // No step follows, so the callbacks have to run inside Complete() itself, with the clock still
    // at 12.0.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(log, (Log{"first@12.0", "between@12.0", "second@12.0", "sequence@12.0"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindThePartsAndReplayTheCallbacks) {
    tweens.CreateSequence()
        .Append(Linear(tweens, a, 1.0f, 1.0f))
        .Append(Linear(tweens, a, 2.0f, 1.0f))
        .Insert(1.5f, Linear(tweens, b, 1.0f, 0.5f))
        .InsertCallback(0.0f, Note("begin"))
        .AppendCallback(Note("end"))
        .SetLoops(2, LoopType::Restart)
        .OnComplete(Note("sequence"));
    struct Point {
        float at, a, b;
    };
    const Point points[] = {
        {0.5f, 0.5f, 0.0f}, {1.75f, 1.75f, 0.5f}, {2.25f, 0.25f, 0.0f}, {3.75f, 1.75f, 0.5f}, {4.0f, 2.0f, 1.0f}};
    // The second tween on `a` keeps the start it read in the first loop; `b` is back at its
    // start at 2.25 although nothing plays it until 3.5.
    for (const Point& p : points) {
        StepTo(p.at);
        SCOPED_TRACE(testing::Message() << "at " << p.at);
        EXPECT_FLOAT_EQ(a, p.a);
        EXPECT_FLOAT_EQ(b, p.b);
    }
    // The step that reaches 2.0 closes the first loop and opens the second, so "end" and "begin"
    // share a time, in that order. At 4.0 no loop is left and "begin" is not repeated.
    EXPECT_EQ(log, (Log{"begin@0.25", "end@2.00", "begin@2.00", "end@4.00", "sequence@4.00"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsAndFireCallbacksOnForwardPassesOnly) {
    SequenceHandle s = tweens.CreateSequence()
                           .Append(Linear(tweens, a, 1.0f, 1.0f))
                           .Append(Linear(tweens, a, 2.0f, 1.0f))
                           .InsertCallback(0.0f, Note("begin"))
                           .AppendCallback(Note("end"))
                           .SetLoops(3, LoopType::Yoyo)
                           .OnComplete(Note("sequence"));
    struct Point {
        float at, a, dt;
    };
    // The step to 3.5 crosses back over the join of the two tweens in one go.
    const Point points[] = {{1.5f, 1.5f, 0.5f}, {2.0f, 2.0f, 0.5f}, {2.5f, 1.5f, 0.5f}, {3.5f, 0.5f, 1.0f},
                            {4.0f, 0.0f, 0.5f}, {4.5f, 0.5f, 0.5f}, {6.0f, 2.0f, 0.5f}};
    for (const Point& p : points) {
        StepTo(p.at, p.dt);
        EXPECT_FLOAT_EQ(a, p.a) << "at " << p.at;
    }
    // The passes are [0, 2] forwards, [2, 4] backwards and [4, 6] forwards. Turning round at 2.0
    // does not repeat "end", while "begin" fires at 4.0 because the third pass starts there.
    EXPECT_EQ(log, (Log{"begin@0.50", "end@2.00", "begin@4.00", "end@6.00", "sequence@6.00"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayedSequenceDrivesANestedSequence) {
    SequenceHandle inner = tweens.CreateSequence()
                               .Append(Linear(tweens, a, 1.0f, 1.0f))
                               .Append(Linear(tweens, b, 1.0f, 1.0f))
                               .OnComplete(Note("inner"));
    // The delay and the leading interval add up, so `inner` starts at 1.0 and drives `a` until 2.0
    // and `b` until 3.0. The manager keeps the outer sequence running although its handle is
    // dropped.
    tweens.CreateSequence().AppendInterval(0.5f).Append(inner).SetDelay(0.5f).OnComplete(Note("outer"));
    StepTo(1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    StepTo(1.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    StepTo(2.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(inner.IsPlaying());
    StepTo(3.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(log, (Log{"inner@3.00", "outer@3.00"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheSequencePlays) {
    TweenHandle running = Linear(tweens, a, 1.0f, 1.0f);
    Step(0.25f);
    TweenHandle fresh = Linear(tweens, b, 1.0f, 1.0f);
    // `running` has already been updated and is refused, so it takes up no time here and `fresh`
    // starts at 0. Otherwise `fresh` would wait behind it and `b` would still be 0 at the end.
    SequenceHandle first = tweens.CreateSequence().Append(running).Append(fresh);
    SequenceHandle second = tweens.CreateSequence().Append(fresh);  // already in `first`
    Step(0.25f);
    SequenceHandle late = first;
    late.Append(Linear(tweens, c, 1.0f, 1.0f));  // `first` has played: refused, so c runs alone
    Step(0.25f);

    EXPECT_FLOAT_EQ(a, 0.75f);  // still on its own clock
    EXPECT_FLOAT_EQ(b, 0.5f);   // driven by `first`, once
    EXPECT_FLOAT_EQ(c, 0.25f);
    EXPECT_FALSE(second.IsActive());  // nothing in it: finished on its first update
    EXPECT_TRUE(first.IsActive());
}

TEST_F(SequenceTest, NestedTweenHandlesReportTheSequenceAndOnlyKillWorks) {
    TweenHandle first = Linear(tweens, a, 1.0f, 1.0f);
    TweenHandle second = Linear(tweens, b, 1.0f, 1.0f);
    SequenceHandle s = tweens.CreateSequence().Append(first).Join(second);
    Step(0.25f);
    first.Pause().Complete();  // ignored: the sequence drives it
    // Unlike Pause and Complete, Kill does reach a nested tween: `b` stays at 0.25 while the
    // sequence carries `a` on to 0.5.
    second.Kill();
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsActive());
    // A part has no play state of its own: its handle follows the sequence, first into the pause
    // and then into the kill.
    s.Pause();
    EXPECT_FALSE(first.IsPlaying());
    s.Kill();
    EXPECT_FALSE(first.IsActive());
}

}  // namespace
}  // namespace rf
