#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/screens/FailureView.h"
#include "game/tower/MainCamera.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

namespace {

class MainCameraTest : public rftest::GameFixture {
protected:
    void Begin(const std::string& cohort = "GAME_NORMAL") {
        Start(cohort);
        cam = MainCamera::Instance();
        ball = &mc::Instance()->gameObject();
        // These tests move the ball by hand: without its body the camera measures the
        // ball's speed between frames.
        auto* body = ball->GetComponent<rf::Rigidbody>();
        body->isKinematic = true;
        rf::Destroy(body);
        Frames(1);
    }
    float CamY() const { return cam->transform().position().y; }
    void MoveBall(float dy) {
        ball->transform().SetPosition(ball->transform().position() + glm::vec3(0.0f, dy, 0.0f));
    }
    MainCamera* cam = nullptr;
    rf::GameObject* ball = nullptr;
};

// The camera only goes down with the ball, except after a throw stronger than a bounce.
TEST_F(MainCameraTest, FollowsDownAndRisesOnlyForStrongThrows) {
    Begin();
    ASSERT_EQ(cam, MainCamera::instance.Get());
    const float y0 = CamY();
    const float above = y0 - cam->Yoffset + 5.0f;  // the ball 5 units above where it is followed
    EXPECT_FLOAT_EQ(cam->FollowY(above, 60.0f), y0) << "an ordinary bounce (60 up) does not lift it";
    EXPECT_FLOAT_EQ(cam->FollowY(above, 460.0f), y0 + 5.0f) << "the big throw does";
    EXPECT_FLOAT_EQ(cam->FollowY(above - 20.0f, 0.0f), y0 - 15.0f);

    // Through frames: falling pulls it down, a 460 throw pulls it up, position (0, y, −50).
    MoveBall(-20.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(CamY(), ball->transform().position().y + cam->Yoffset);
    EXPECT_FLOAT_EQ(cam->transform().position().z, -50.0f);
    const float low = CamY();
    for (int i = 0; i < 6; ++i) {
        MoveBall(460.0f / 60.0f);
        Frames(1);
    }
    EXPECT_NEAR(CamY(), low + 46.0f, 0.05f);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 33.0f, 1e-3f);
}

// Camera-angle variant: raised by its offset, its own base angle, and the higher follow rule.
TEST_F(MainCameraTest, TheCameraAngleVariantRaisesAndTiltsTheCamera) {
    Begin("GAME_CAMERA_ANGLE");
    EXPECT_EQ(cam->baseEulers, cam->m_BaseCameraEulerRotation);
    EXPECT_NEAR(cam->transform().eulerAngles().x, cam->m_BaseCameraEulerRotation.x, 1e-3f);
    const float ballY = ball->transform().position().y;
    EXPECT_NEAR(CamY(), ballY + cam->Yoffset + cam->m_YAngleOffset, 1e-3f);
    EXPECT_FLOAT_EQ(cam->FollowY(ballY + 50.0f, 460.0f), CamY()) << "this variant never rises";
}

// Shake fades back to zero; GoUp stops following and rises 15 units in a second; a revive
// moves the camera by its offset.
TEST_F(MainCameraTest, ShakeGoUpAndReviveMoveTheCamera) {
    Begin();
    cam->Shake(0.5f, 10.0f, 2.0f);
    Frames(5);
    EXPECT_NE(cam->offsetVector, glm::vec3(0.0f));
    Frames(40);
    EXPECT_EQ(cam->offsetVector, glm::vec3(0.0f));

    const float y0 = CamY();
    FailureView::Instance()->OnRevive.Raise();
    EXPECT_FLOAT_EQ(CamY(), y0 + cam->m_ReviveOffset.y);

    const float y1 = CamY();
    cam->GoUp();
    EXPECT_FALSE(cam->isFolloving);
    Frames(90);
    EXPECT_NEAR(CamY(), y1 + 15.0f, 1e-3f);
}

}  // namespace
