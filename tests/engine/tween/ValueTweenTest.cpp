/*
 * Checks tween timing and values by stepping a TweenManager directly, with no engine or scene
 * around it. Updates pass the same step to both clocks, so results depend only on the steps a test
 * chooses. Tweens read and write plain locals through getter and setter lambdas, and callbacks
 * append to a log so that their order can be compared. Most steps are multiples of 0.25 s, which
 * floats hold exactly, so delays and loops end precisely where the arithmetic says.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace rf {
namespace {

using tweentest::Linear;
using tweentest::RunFor;

// The tweens capture the fixture's value and writes by reference, so all three live together for
// the length of a test. Table tests use a local manager and variable for each case instead, so
// that no tween carries over to the next one.
class ValueTweenTest : public ::testing::Test {
protected:
    TweenManager tweens;
    float value = 0.0f;
    int writes = 0;
    std::vector<std::string> log;

    // Linear ease keeps expected values simple: the fraction of time played is the fraction of the
    // way covered. The writes counter shows whether the setter ran even when the value would look
    // the same.
    TweenHandle Tween(float end, float duration) { return Linear(tweens, value, end, duration, &writes); }
    void Step(float dt) { tweens.Update(dt, dt); }
    std::function<void()> Note(std::string what) {
        // The text is captured by copy because the callback runs long after Note has returned.
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(ValueTweenTest, StartValueIsReadWhenTheDelayEndsAndLeftoverTimeCarriesOn) {
    TweenHandle t = Tween(10.0f, 1.0f).SetDelay(0.5f).OnStart(Note("start"));
    value = 4.0f;  // changed after creation: not the start value
    Step(0.25f);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(t.HasStarted());
    EXPECT_TRUE(log.empty());

    value = 6.0f;
    Step(0.5f);  // 0.25 s past the delay
    EXPECT_TRUE(t.HasStarted());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(value, 7.0f);  // 6 + (10 - 6) * 0.25
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));

    // Play time goes from 0.25 s to exactly 1 s, so the tween lands on its end and goes inactive
    // in the same update. The log still has one entry: OnStart ran once, not on each step.
    Step(0.75f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ValueTweenTest, LoopTypesGiveTheExpectedValueAtChosenTimes) {
    // 1 -> 3 over 1 s per loop.
    struct Case {
        LoopType type;
        int loops;
        float at;
        float expected;
        bool active;
    };
    // Yoyo at 1.25 is a quarter of the way back from 3, so 2.5. Incremental starts each loop where
    // the last one ended, so at 2.5 it is half-way from 5 to 7, which is 6. At the very end a
    // tween keeps the end of its last loop: Restart stays on 3 instead of snapping to 1, and Yoyo
    // with two loops finishes on 1. Loops of -1 never run out, so those cases stay active.
    const Case cases[] = {
        {LoopType::Restart, 3, 0.5f, 2.0f, true},     {LoopType::Restart, 3, 1.25f, 1.5f, true},
        {LoopType::Restart, 3, 2.75f, 2.5f, true},    {LoopType::Restart, 3, 3.0f, 3.0f, false},
        {LoopType::Yoyo, 3, 1.25f, 2.5f, true},       {LoopType::Yoyo, 3, 2.0f, 1.0f, true},
        {LoopType::Yoyo, 3, 2.5f, 2.0f, true},        {LoopType::Yoyo, 3, 3.0f, 3.0f, false},
        {LoopType::Yoyo, 2, 2.0f, 1.0f, false},       {LoopType::Incremental, 3, 1.5f, 4.0f, true},
        {LoopType::Incremental, 3, 2.5f, 6.0f, true}, {LoopType::Incremental, 3, 3.0f, 7.0f, false},
        {LoopType::Restart, -1, 10.25f, 1.5f, true},  {LoopType::Yoyo, -1, 11.25f, 2.5f, true},
    };
    for (const Case& c : cases) {
        // The same point reached in small steps and in a single jump.
        for (float dt : {0.25f, c.at}) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at "
                                            << c.at << " dt " << dt);
            TweenManager local;
            float v = 1.0f;
            TweenHandle t = Linear(local, v, 3.0f, 1.0f).SetLoops(c.loops, c.type);
            // With dt equal to the target time RunFor makes one update, which may cross several
            // loops at once. The result has to match the run in small steps.
            RunFor(local, c.at, dt);
            EXPECT_NEAR(v, c.expected, 1e-5f);
            EXPECT_EQ(t.IsActive(), c.active);
        }
    }
}

TEST_F(ValueTweenTest, RelativeAndFromResolveAgainstTheValueAtStart) {
    struct Case {
        const char* name;
        std::function<void(const TweenHandle&)> setup;
        float start;  // expected on the first step
        float end;
    };
    // The target passed to Linear is 2. Relative adds it to the value at start: 5 + 2 = 7. From
    // makes the value at start the end and plays towards it from the given number, so the 2 no
    // longer counts. With both, the From number is an offset: 5 - 4 = 1.
    const Case cases[] = {
        {"by", [](const TweenHandle& t) { t.SetRelative(); }, 5.0f, 7.0f},
        {"from", [](const TweenHandle& t) { t.From(1.0f); }, 1.0f, 5.0f},
        {"from, relative", [](const TweenHandle& t) { t.From(-4.0f).SetRelative(); }, 1.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager local;
        float v = 0.0f;
        TweenHandle t = Linear(local, v, 2.0f, 1.0f).SetDelay(0.25f);
        c.setup(t);
        v = 5.0f;  // the value the delay ends on
        // This step uses up the delay exactly and leaves no play time, yet the start value is
        // already written.
        local.Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(v, c.start);
        local.Update(1.0f, 1.0f);
        EXPECT_FLOAT_EQ(v, c.end);
    }
}

TEST_F(ValueTweenTest, ZeroDurationJumpsToTheEndOnItsFirstUpdate) {
    TweenHandle now = Tween(3.0f, 0.0f).OnComplete(Note("done"));
    // Even a step of zero seconds is enough to finish a tween of zero duration.
    Step(0.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_FALSE(now.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));

    // After a delay, and even with endless loops, it still lands once on its end.
    float w = 0.0f;
    // With no length to a loop, endless loops could never advance in time, so the tween has to end
    // by itself after one landing.
    TweenHandle later = Linear(tweens, w, 8.0f, 0.0f).SetDelay(0.5f).SetLoops(-1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(w, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(w, 8.0f);
    EXPECT_FALSE(later.IsActive());
}

TEST_F(ValueTweenTest, VectorsBlendPerComponentAndRotationsSlerp) {
    glm::vec3 p(0.0f);
    tweens.To<glm::vec3>([&] { return p; }, [&](const glm::vec3& v) { p = v; }, glm::vec3(2, -4, 8), 1.0f)
        .SetEase(Ease::Linear);

    const glm::vec3 z(0, 0, 1);
    // Starts already turned by 90 degrees, so the relative tween runs from 90 to 180 and passes
    // 135 half-way.
    glm::quat spun = glm::angleAxis(glm::radians(90.0f), z);
    tweens
        .To<glm::quat>([&] { return spun; }, [&](const glm::quat& q) { spun = q; },
                       glm::angleAxis(glm::radians(90.0f), z),
                       1.0f)
        .SetEase(Ease::Linear)
        .SetRelative();  // by a further 90 degrees

    // The quaternion constructor takes w first, so this is the identity rotation.
    glm::quat looped(1, 0, 0, 0);
    tweens
        .To<glm::quat>([&] { return looped; }, [&](const glm::quat& q) { looped = q; },
                       glm::angleAxis(glm::radians(60.0f), z), 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);

    Step(0.5f);
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, -2, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(spun)), 135.0f, 1e-2f);
    EXPECT_NEAR(glm::degrees(glm::angle(looped)), 30.0f, 1e-2f);
    // Total time is now 2.5 s. The relative spin ended at 1 s and holds 180 degrees while the
    // looped one is still turning.
    Step(2.0f);  // incremental: 2.5 loops of 60 degrees
    EXPECT_NEAR(glm::degrees(glm::angle(spun)), 180.0f, 1e-2f);
    EXPECT_NEAR(glm::degrees(glm::angle(looped)), 150.0f, 1e-2f);
    // The angle alone could not tell a turn of 150 degrees about +z from one about -z, so the axis
    // is checked too.
    EXPECT_NEAR(glm::dot(glm::axis(looped), z), 1.0f, 1e-4f);
}

TEST_F(ValueTweenTest, AlphaTweenLeavesTheOtherChannelsToWhoeverSetsThem) {
    glm::vec4 colour(1, 0, 0, 1);
    TweenHandle fade = tweens.ToAlpha([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f, 1.0f)
                           .SetEase(Ease::Linear);
    Step(0.25f);
    // Only the alpha is carried over, which is 0.75 by now. The next update must take the new
    // green from the getter and change nothing but alpha, giving 0.5 at half-way.
    colour = glm::vec4(0, 1, 0, colour.a);  // recoloured mid-fade
    Step(0.25f);
    EXPECT_EQ(colour, glm::vec4(0, 1, 0, 0.5f));

    // From takes the alpha alone for a colour's alpha tween.
    glm::vec4 shown(0.2f, 0.4f, 0.6f, 1.0f);
    tweens.ToAlpha([&] { return shown; }, [&](const glm::vec4& c) { shown = c; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .From(0.0f);
    // Also brings the first fade to its full 1 s, which is why it is inactive below.
    Step(0.5f);
    EXPECT_EQ(shown, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(ValueTweenTest, PausedTweensHoldTheirValueUntilPlayed) {
    TweenHandle t = Tween(1.0f, 1.0f);
    Step(0.25f);
    t.Pause();
    // Paused time is not made up later: after Play the next 0.25 s continues from 0.25 to 0.5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(ValueTweenTest, CompleteAndKillEndTheTweenWithOrWithoutCompletion) {
    struct Case {
        const char* name;
        std::function<void(const TweenHandle&)> end;
        float expected;
        std::vector<std::string> log;
    };
    // The first 0.25 s brings the value to 1 and logs start and update. Completing writes the end
    // value, which counts as one more update, and then reports completion. A plain kill leaves the
    // value at 1 and calls nothing.
    const Case cases[] = {
        {"complete", [](const TweenHandle& t) { t.Complete(); }, 4.0f, {"start", "update", "update", "complete"}},
        {"kill", [](const TweenHandle& t) { t.Kill(); }, 1.0f, {"start", "update"}},
        {"kill and complete",
         [](const TweenHandle& t) { t.Kill(true); },
         4.0f,
         {"start", "update", "update", "complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager local;
        float v = 0.0f;
        std::vector<std::string> events;
        auto note = [&events](const char* what) { return [&events, what] { events.push_back(what); }; };
        TweenHandle t =
            Linear(local, v, 4.0f, 1.0f).OnStart(note("start")).OnUpdate(note("update")).OnComplete(note("complete"));
        local.Update(0.25f, 0.25f);
        c.end(t);
        EXPECT_FALSE(t.IsActive());
        local.Update(0.25f, 0.25f);
        c.end(t);  // a second time is a no-op
        EXPECT_FLOAT_EQ(v, c.expected);
        EXPECT_EQ(events, c.log);
        EXPECT_EQ(local.CountActive(), 0u);
    }
}

// Complete does not wait for the 5 s delay. OnStart still runs, and runs before OnComplete, so a
// listener sees the usual pair in order.
TEST_F(ValueTweenTest, CompleteBeforeTheFirstUpdateReadsTheStartThenEnds) {
    value = 2.0f;
    TweenHandle t = Tween(6.0f, 1.0f).SetDelay(5.0f).OnStart(Note("start")).OnComplete(Note("complete"));
    t.Complete();
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(ValueTweenTest, CompletingAnEndlessTweenFinishesTheLoopInProgress) {
    value = 1.0f;
    // An endless tween has no final loop to jump to, so Complete uses the end of the current one.
    // For Yoyo that depends on direction: the second loop runs from 3 back to 1.
    TweenHandle t = Tween(3.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    Step(1.5f);  // half-way back in the second loop
    t.Complete();
    EXPECT_FLOAT_EQ(value, 1.0f);  // the second loop ends where the tween began
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, RestartRewindsToTheCapturedStartAndWaitsOutTheDelayAgain) {
    value = 2.0f;
    TweenHandle t = Tween(4.0f, 1.0f).SetDelay(0.5f).OnStart(Note("start"));
    // The delay takes 0.5 s and the remaining 0.5 s plays half of the way from 2 to 4.
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    value = 100.0f;  // someone else moved it: not read again
    // Restart writes the captured start at once, before the delay has run again.
    t.Restart();
    EXPECT_FLOAT_EQ(value, 2.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(log.size(), 1u);  // waiting out the delay again
    // 0.75 s since the restart, less the 0.5 s delay, leaves 0.25 s of play: 2 + 2 * 0.25 = 2.5.
    // OnStart runs a second time.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start"}));

    t.Restart(false);  // straight back into play
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(ValueTweenTest, RestartFromItsOwnCompletionPlaysItAgain) {
    int completions = 0;
    TweenHandle t = Tween(1.0f, 1.0f);
    // The callback holds its own copy of the handle and restarts the tween while that tween is
    // completing. The restart must win over the ending, or the tween would be gone after the first
    // pass. The third completion does not restart it, so it ends there.
    t.OnComplete([t, &completions] {
        if (++completions < 3) t.Restart();
    });
    Step(1.0f);
    Step(0.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(0.5f);
    Step(1.0f);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, HandlesOutliveTheirTweenAsHarmlessNoOps) {
    TweenHandle t = Tween(1.0f, 0.5f);
    TweenHandle copy = t;
    Step(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(copy.IsPlaying());
    const int before = writes;
    // Setters on a finished tween still return a handle, so a whole chain can run without a check.
    // Neither Restart nor Play brings it back.
    t.SetEase(Ease::InBack).SetDelay(1.0f).SetLoops(3).Restart().Play();
    t.Complete();
    t.Kill(true);
    Step(1.0f);
    EXPECT_EQ(writes, before);
    // A dead handle reports zero, not the time its tween reached.
    EXPECT_EQ(t.Elapsed(), 0.0f);

    // A handle that never had a tween accepts the same calls, and drops the callback instead of
    // running it.
    TweenHandle none;
    none.OnComplete([] { ADD_FAILURE(); }).Complete();
    EXPECT_FALSE(none.IsActive());
    // Without a getter there is no start value to read, so To gives back an inactive handle.
    EXPECT_FALSE(tweens
                     .To<float>(
                         nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
}

}  // namespace
}  // namespace rf
