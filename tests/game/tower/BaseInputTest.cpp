#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

namespace {

// The tower's drag through the scripted pointer, on a 1080-pixel-wide screen.
class BaseInputTest : public rftest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine->input().SetSource(std::make_unique<rf::ScriptedInputSource>());
        engine->input().SetScreenSize(1080, 1920);
        Start();
        base = Base::Instance();
        ball = mc::Instance();
        ball->isGameStarted = true;
        // Round numbers: 54 px (1/20 of the width) turn the tower by 20 degrees.
        base->rotateSpeed = 400.0f;
        base->maxRotSpeed = 150.0f;
        base->minSwipeDistX = 0.002f;
    }
    rf::ScriptedInputSource& pointer() { return *engine->input().scripted(); }
    // Presses at x, then moves by dx on each of `frames` frames while held.
    void Drag(float x, float dx, int frames) {
        pointer().PointerDown({x, 900});
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            pointer().PointerMove({x + dx * static_cast<float>(i), 900});
            Frames(1);
        }
        m_X = x + dx * static_cast<float>(frames);
    }
    // Lets go after moving by dx in the same frame (a flick when dx is large).
    void Release(float dx) {
        if (dx != 0.0f) pointer().PointerMove({m_X + dx, 900});
        pointer().PointerUp();
        Frames(1);
    }
    float TowerYaw() const {
        const float y = base->transform().localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }

    Base* base = nullptr;
    mc* ball = nullptr;
    float m_X = 0.0f;
};

// A drag to the right turns the tower by a negative angle; reversed controls turn it the
// other way; a flick leaves inertia that fades; both signs follow the direction.
TEST_F(BaseInputTest, DragTurnsTheTowerAndAFlickLeavesDecayingInertia) {
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        ball->direction = direction;
        base->currentAngle = 0.0f;
        Drag(300.0f, 54.0f, 3);
        EXPECT_NEAR(base->currentAngle, -60.0f * static_cast<float>(direction), 1e-3f);
        EXPECT_NEAR(TowerYaw(), base->currentAngle, 1e-2f);
        EXPECT_EQ(base->currentAngleSpeed, 0.0f) << "no inertia while held";

        Release(54.0f);
        // Three counted steps of −20° × 6, then one frame of decay (factor 1 − 5/60).
        EXPECT_NEAR(base->currentAngleSpeed, -360.0f * static_cast<float>(direction) * (1.0f - 5.0f / 60.0f), 1e-2f);
        const float atRelease = base->currentAngle;
        Frames(30);
        EXPECT_LT((base->currentAngle - atRelease) * static_cast<float>(direction), -20.0f) << "keeps turning";
        EXPECT_LT(std::fabs(base->currentAngleSpeed), 360.0f * 0.1f) << "inertia fades within half a second";
        Frames(120);
        EXPECT_LT(std::fabs(base->currentAngleSpeed), 0.1f);
    }
}

// Too slow a drag, or a still pointer before release, leaves no inertia.
TEST_F(BaseInputTest, SlowDragsAndStillReleasesLeaveNoInertia) {
    // 1 px a frame is under the threshold of 0.2 % of the width: it turns but counts 0.
    Drag(300.0f, 1.0f, 10);
    EXPECT_NEAR(base->currentAngle, -10.0f * 400.0f / 1080.0f, 1e-3f);
    Release(1.0f);
    EXPECT_EQ(base->currentAngleSpeed, 0.0f);

    // A fast drag, then the finger rests a frame and lifts without moving.
    Drag(300.0f, 54.0f, 3);
    pointer().PointerMove({m_X, 900});
    Frames(1);
    ASSERT_EQ(base->speedHistory.size(), 4u);
    EXPECT_EQ(base->speedHistory.back(), 0.0f);
    Release(0.0f);
    EXPECT_EQ(base->currentAngleSpeed, 0.0f);
}

// One frame counts at most maxRotSpeed pixels; only the last four steps feed the flick.
TEST_F(BaseInputTest, MovementIsClampedAndTheHistoryKeepsFourSteps) {
    Drag(100.0f, 540.0f, 1);
    EXPECT_NEAR(base->currentAngle, -150.0f / 1080.0f * 400.0f, 1e-3f);
    for (int i = 0; i < 6; ++i) {
        pointer().PointerMove({m_X - 54.0f * static_cast<float>(i + 1), 900});
        Frames(1);
    }
    EXPECT_EQ(base->speedHistory.size(), 4u);
    for (float step : base->speedHistory) EXPECT_NEAR(step, 20.0f, 1e-3f);
}

// Before Play (and while the ball is inactive) the pointer turns nothing.
TEST_F(BaseInputTest, NothingTurnsBeforePlayOrWhileTheBallIsInactive) {
    ball->isGameStarted = false;
    Drag(300.0f, 54.0f, 3);
    Release(54.0f);
    EXPECT_EQ(base->currentAngle, 0.0f);
    ball->isGameStarted = true;
    ball->isActive = false;
    Drag(300.0f, 54.0f, 3);
    EXPECT_EQ(base->currentAngle, 0.0f);
}

// A drag that begins on a HUD bar belongs to the UI: the tower stays put, even when the
// finger slides down over the playfield; a drag on the playfield still turns it.
TEST_F(BaseInputTest, ADragThatTheUITookLeavesTheTowerAlone) {
    rf::GameObject::Create("EventSystem")->AddComponent<rf::EventSystem>();
    rf::GameObject* canvas = rf::GameObject::Create("HudCanvas");
    canvas->AddComponent<rf::RectTransform>();
    canvas->AddComponent<rf::Canvas>();
    rf::GameObject* bar = rf::GameObject::Create("Bar", &canvas->transform());
    bar->AddComponent<rf::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 400.0f});  // y 760..1160
    bar->AddComponent<rf::Image>();
    Frames(1);

    Drag(300, 20, 6);  // pressed on the bar at y 900
    Release(0);
    EXPECT_NEAR(TowerYaw(), 0.0f, 1e-3f);

    pointer().PointerDown({300, 300});  // the playfield below the bar
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        pointer().PointerMove({300.0f + 20.0f * static_cast<float>(i), 300});
        Frames(1);
    }
    EXPECT_LT(TowerYaw(), -1.0f);
}

}  // namespace

