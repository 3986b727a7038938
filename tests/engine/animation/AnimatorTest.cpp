/*
 * Plays small hand-made clips, and the shipped controllers, on a short object tree and checks what
 * the Animator writes to transforms, canvas groups and texts. States are added first, Play picks
 * one by name and shows its pose at once, and later frames advance it. Expected values follow from
 * the key times at 60 frames a second. Time scale is global, so the test that changes it also puts
 * it back.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorBindings.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

// One second: y rises linearly 0 → 10, scale eases 1 → 2, the child label's group alpha
// steps 1 → 0.25 at half-way → 0 at the end, and its text colour fades to red.
AnimationClipPtr PopClip(bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pop";
    clip->loop = loop;
    clip->AddTrack("", AnimProperty::Position, {{0.0f, {0, 0, 0, 0}}, {1.0f, {0, 10, 0, 0}}})
        .AddTrack("", AnimProperty::Scale, {{0.0f, {1, 1, 1, 0}}, {1.0f, {2, 2, 2, 0}}}, KeyInterpolation::Smooth)
        .AddTrack("Panel/Label", AnimProperty::Alpha,
                  {{0.0f, glm::vec4(1)}, {0.5f, glm::vec4(0.25f)}, {1.0f, glm::vec4(0)}}, KeyInterpolation::Step)
        .AddTrack("Panel/Label", AnimProperty::Color, {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 1}}});
    return clip;
}

// Builds Popup/Panel/Label with the animator on Popup. Track paths are relative to the animator's
// object: "" is Popup itself and "Panel/Label" is the grandchild.
class AnimatorTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = Make("Popup");
        GameObject* panel = Make("Panel", &root->transform());
        GameObject* label = Make("Label", &panel->transform());
        group = label->AddComponent<CanvasGroup>();
        text = label->AddComponent<Text>();
        animator = root->AddComponent<Animator>();
        // Both states have the same keys and differ only in looping, so differences between them
        // come from the loop flag.
        animator->AddState("Pop", PopClip(false));
        animator->AddState("Spin", PopClip(true));
    }
    float Y() const { return root->transform().localPosition().y; }
    float ScaleX() const { return root->transform().localScale().x; }

    GameObject* root = nullptr;
    CanvasGroup* group = nullptr;
    Text* text = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlaysPositionScaleAlphaAndColourAtKeyTimes) {
    animator->Play("Base Layer.Pop");
    struct Expect {
        int frames;  // since Play
        float y, scale, alpha, green;
    };
    int done = 0;
    // After 15 frames t is 0.25: y is 2.5, the eased scale is 1 + 0.15625 and the alpha step has
    // not switched yet. After 45 frames t is 0.75 and the step holds 0.25. Frame 70 lies past the
    // end and shows the last keys.
    for (const Expect e : {Expect{15, 2.5f, 1.15625f, 1.0f, 0.75f}, Expect{45, 7.5f, 1.84375f, 0.25f, 0.25f},
                           Expect{70, 10.0f, 2.0f, 0.0f, 0.0f}}) {
        // The table counts frames from Play, so only the difference to the previous row is run.
        Frames(e.frames - done);
        done = e.frames;
        EXPECT_NEAR(Y(), e.y, 1e-3) << e.frames;
        EXPECT_NEAR(ScaleX(), e.scale, 1e-3) << e.frames;
        EXPECT_FLOAT_EQ(group->alpha, e.alpha) << e.frames;
        EXPECT_NEAR(text->color.g, e.green, 1e-3) << e.frames;
        EXPECT_FLOAT_EQ(text->color.a, e.alpha) << "the alpha track also reaches the text";
    }
}

TEST_F(AnimatorTest, PlayFromATimeShowsThatPoseAtOnce) {
    animator->Play("Pop", -1, 0.5f);
    // No frame has run since Play, so the pose must have been applied inside the call. The step
    // key at 0.5 already counts at exactly that time.
    EXPECT_NEAR(Y(), 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Base Layer.Pop"));
    EXPECT_TRUE(info.IsName("Pop"));
    EXPECT_FALSE(info.IsName("Spin"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_TRUE(info.isPlaying);

    LogCapture log;
    animator->Play("Base Layer.Missing");
    // There is no layer 3, which gives the same warning as an unknown state. Neither failed call
    // disturbs the state that is playing.
    animator->Play("Pop", 3);
    EXPECT_EQ(log.Count("has no state", LogLevel::Warning), 2);
    EXPECT_NE(log.Entries().front().message.find("Base Layer.Pop, Base Layer.Spin"), std::string::npos);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Pop"));
}

TEST_F(AnimatorTest, OnceHoldsTheEndAndLetsGoLoopWraps) {
    animator->Play("Pop");
    // 1.5 s, well past the one-second clip; the normalized time stops at 1 instead of running on.
    Frames(90);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_FALSE(info.isPlaying);
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
    EXPECT_NEAR(Y(), 10.0f, 1e-4);
    root->transform().SetLocalPosition({0, -3, 0});  // the game moves it afterwards
    Frames(5);
    // A finished clip no longer writes its pose, or y would jump back to 10.
    EXPECT_FLOAT_EQ(Y(), -3.0f);

    animator->Play("Spin");
    Frames(75);  // 1.25 s
    info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.isPlaying);
    EXPECT_TRUE(info.loop);
    // For a looping state the normalized time keeps counting the loops, while the pose uses only
    // the fraction: 0.25 into the second round gives y = 2.5.
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-3);
    EXPECT_NEAR(Y(), 2.5f, 1e-2);
}

TEST_F(AnimatorTest, DisabledItStopsSamplingAndEnablingRestartsTheDefault) {
    // The last argument makes Idle the default state, the one that enabling and Rebind return to,
    // although Pop was added first.
    animator->AddState("Idle", PopClip(true), 0, 1.0f, true);
    EXPECT_TRUE(animator->isInitialized());
    animator->Play("Pop");
    Frames(15);
    animator->SetEnabled(false);
    const float held = Y();
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), held);
    animator->SetEnabled(true);
    // Enabling goes to the default state straight away, not back to the interrupted Pop. Six
    // frames later Idle is at 0.1 s, so y is 1.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    Frames(6);
    EXPECT_NEAR(Y(), 1.0f, 1e-3);

    animator->Play("Pop", 0, 0.5f);
    animator->Rebind();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    // Rebind also applies the default state's first pose at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(AnimatorTest, SpeedsLayersAndTimeScale) {
    const int ui = animator->AddLayer("UI Layer");
    auto fade = std::make_shared<AnimationClip>();
    fade->AddTrack("Panel/Label", AnimProperty::Alpha, {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(0)}});
    animator->AddState("Fade", fade, ui, 2.0f);
    animator->Play("Pop");
    animator->Play("UI Layer.Fade");
    // The animator's speed multiplies with the state's own. Half a second gives 0.5 × 0.5 = 0.25 s
    // of Pop and 0.5 × 0.5 × 2 = 0.5 s of Fade.
    animator->speed = 0.5f;
    Frames(30);  // 0.25 s of Pop, 0.5 s of Fade
    EXPECT_NEAR(Y(), 2.5f, 1e-3);
    // Pop's own alpha step would still be 1 at 0.25 s, so 0.5 can only come from Fade.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);  // the later layer writes last
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(ui).IsName("UI Layer.Fade"));
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(Y(), 2.5f, 1e-3);
    // The time scale is static; left at 0 it would freeze the tests that follow.
    Time::SetTimeScale(1.0f);
}

struct Tint : Component {
    glm::vec4 rgba{0.0f};
};

TEST_F(AnimatorTest, ColourTargetsRegisterByComponentType) {
    GameObject* label =
        root->transform().Find("Panel/Label") ? &root->transform().Find("Panel/Label")->gameObject() : nullptr;
    ASSERT_NE(label, nullptr);
    auto* tint = label->AddComponent<Tint>();
    // Registered before Play, because Play applies the pose at once and the check comes without a
    // frame in between.
    AnimatorBindings::RegisterColor<Tint>([](Tint& t, const glm::vec4& c) { t.rgba = c; });
    animator->Play("Pop", 0, 1.0f);
    // Tint was registered for colour only, so it keeps the colour key's alpha of 1, while the text
    // also receives the alpha track's 0.
    EXPECT_EQ(tint->rgba, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(text->color, glm::vec4(1, 0, 0, 0));  // the alpha track ran after the colour
    // Popup has no colour target of its own, and those on its descendant Label are not counted.
    EXPECT_EQ(AnimatorBindings::ApplyColor(*root, glm::vec4(1)), 0);
}

TEST_F(AnimatorTest, MissingTrackTargetsAreLoggedAndSkipped) {
    auto clip = std::make_shared<AnimationClip>();
    // The bad track comes first, so the good one after it shows that a missing target does not
    // stop the rest of the clip.
    clip->AddTrack("Nowhere", AnimProperty::Position, {{0.0f, glm::vec4(5)}});
    clip->AddTrack("", AnimProperty::Position, {{0.0f, glm::vec4(1)}});
    animator->AddState("Lost", clip);
    LogCapture log;
    animator->Play("Lost");
    EXPECT_EQ(log.Count("'Nowhere', which is not a child path", LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(Y(), 1.0f);
}

TEST_F(AnimatorTest, ShippedControllersLoadTheirClips) {
    GameObject* ball = Make("Ball");
    auto* a = ball->AddComponent<Animator>();
    ASSERT_TRUE(a->LoadController("animations/ball.controller.json"));
    EXPECT_TRUE(a->HasState("Base Layer.Splash"));
    // Switching off and on starts the controller's default state, so Idle can be checked before
    // anything was played.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));
    a->Play("Base Layer.Splash");
    Frames(4);  // 0.067 s: squashed
    EXPECT_LT(ball->transform().localScale().y, 0.8f);
    Frames(30);
    // 34 frames after Play the splash must have brought the scale back to exactly 1, with no
    // remainder.
    EXPECT_EQ(ball->transform().localScale(), glm::vec3(1.0f));

    auto* popup = Make("Popup")->AddComponent<Animator>();
    ASSERT_TRUE(popup->LoadController("animations/popup.controller.json"));
    for (const char* s : {"Base Layer.plus", "Base Layer.appear", "Base Layer.comingSoon"})
        EXPECT_TRUE(popup->HasState(s)) << s;
    LogCapture log;
    EXPECT_FALSE(popup->LoadController("animations/none.controller.json"));
    // The file exists, but the path leaves the assets folder; it is refused like the missing one,
    // each with one error.
    EXPECT_FALSE(popup->LoadController("../assets/animations/ball.controller.json"));
    EXPECT_EQ(log.Count("[Animator:LoadController]", LogLevel::Error), 2);
}

}  // namespace
