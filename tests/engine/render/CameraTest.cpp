/*
 * Checks the camera's world-to-screen mapping and the choice of main camera. Screen points are in
 * pixels of the size passed in, with x growing to the right, y growing upwards and z holding the
 * distance ahead, negative behind the camera.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

class CameraTest : public rftest::EngineFixture {
protected:
    // Creates the camera on first use and returns the same one afterwards, so a test decides when
    // it enters the scene.
    Camera* cam() {
        if (!m_Cam) m_Cam = Make("Camera")->AddComponent<Camera>();
        return m_Cam;
    }
    Camera* m_Cam = nullptr;
};

TEST_F(CameraTest, RightIsRightAndUpIsUpOnScreen) {
    // Y up, +Z forward, +X right: what lies to the camera's right shows on the right.
    const glm::vec3 centre = cam()->WorldToScreenPoint({0, 0, 10}, 540, 960);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(cam()->WorldToScreenPoint({1, 0, 10}, 540, 960).x, 270.0f);
    EXPECT_GT(cam()->WorldToScreenPoint({0, 1, 10}, 540, 960).y, 480.0f);
    EXPECT_LT(cam()->WorldToScreenPoint({0, 0, -5}, 540, 960).z, 0.0f);
}

TEST_F(CameraTest, ItLooksAlongItsTransformAndTheMainCameraHasTheLowestDepth) {
    cam()->transform().SetPosition({0, 5, 0});
    cam()->transform().SetEulerAngles({0, 90, 0});  // yaw 90: looking along +X
    const glm::vec3 ahead = cam()->WorldToScreenPoint({10, 5, 0}, 100, 100);
    EXPECT_NEAR(ahead.x, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 50.0f, 1e-3f);
    // Its right is now -Z.
    EXPECT_GT(cam()->WorldToScreenPoint({10, 5, -1}, 100, 100).x, 50.0f);

    Camera* second = Make("Second")->AddComponent<Camera>();
    second->depth = -1.0f;
    // Depth -1 beats the first camera's; disabling the winner hands the role back to the other.
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam());
}

}  // namespace
