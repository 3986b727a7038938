/*
 * Drives object-bound tweens through whole engine frames rather than by stepping a manager by
 * hand. Each test makes objects, starts tweens through the static Tweens calls, advances with
 * Frames and reads back the components. The frame counts only work at 60 frames a second: 15
 * frames are 0.25 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class TweensBindingTest : public rftest::EngineFixture {};

TEST_F(TweensBindingTest, TransformAndGroupTweensRunInTheFrame) {
    GameObject* go = Make("Popup");
    auto* group = go->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    Tweens::LocalMove(go->transform(), {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
    Tweens::Fade(*group, 1.0f, 0.5f).SetEase(Ease::Linear);
    // No ease is set here, so only the end value is checked, not the half-way one.
    Tweens::Scale(go->transform(), {2, 2, 2}, 0.5f);
    Frames(15);
    EXPECT_NEAR(go->transform().localPosition().y, 5.0f, 0.01f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.01f);
    Frames(15);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
    EXPECT_EQ(engine->tweens().CountActive(), 0u);
}

TEST_F(TweensBindingTest, TweensDieWithTheirObjectAndKillReachesItsComponents) {
    GameObject* doomed = Make("Doomed");
    Tweens::LocalMove(doomed->transform(), {5, 0, 0}, 1.0f);
    GameObject* kept = Make("Kept");
    auto* group = kept->AddComponent<CanvasGroup>();
    int completions = 0;
    Tweens::Fade(*group, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    Tweens::LocalMove(kept->transform(), {1, 1, 1}, 1.0f);
    Frames(5);
    Destroy(doomed);
    Frames(5);  // the dead object's tween ends silently, never touching freed memory
    // The two left are the fade and the move on Kept.
    EXPECT_EQ(engine->tweens().CountActive(), 2u);
    EXPECT_EQ(Tweens::Kill(*kept), 2);  // the object's own tween and its group's
    Frames(1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine->tweens().CountActive(), 0u);
}

TEST_F(TweensBindingTest, DelayedCallsAndValuesEndWithTheirOwner) {
    struct Host : Component {};
    Host* host = Make("Host")->AddComponent<Host>();
    int calls = 0;
    float last = -1.0f;
    Tweens::DelayedCall(*host, 0.2f, [&] { ++calls; });
    Tweens::Value(*host, 0.0f, 100.0f, 1.0f, [&](float v) { last = v; });
    // 13 frames are about 0.217 s, just past the 0.2 s delay, while the value tween is still
    // running.
    Frames(13);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(last, 0.0f);
    Tweens::DelayedCall(*host, 0.2f, [&] { ++calls; });
    Destroy(&host->gameObject());
    // 30 frames are 0.5 s, so the second call would have come due had its owner lived.
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(last, 100.0f);
}

TEST_F(TweensBindingTest, UnscaledTweensRunWhileTimeIsFrozen) {
    GameObject* go = Make("Pause menu");
    Time::SetTimeScale(0.0f);
    Tweens::LocalMove(go->transform(), {0, 1, 0}, 0.25f).SetUnscaled();
    Tweens::Scale(go->transform(), {3, 3, 3}, 0.25f);
    // 20 frames are about 0.33 s, enough to finish a 0.25 s tween on the unscaled clock.
    Frames(20);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
}

}  // namespace
