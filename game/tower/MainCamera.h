#pragma once
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/BaseSceneManager.h"

class mc;
class FailureView;

// The game camera: it looks at the tower from the front at a fixed downward angle and
// follows the ball down, and up only after a throw stronger than the normal bounce.
class MainCamera : public BaseSceneManager<MainCamera> {
public:
    // The camera of the scene, set on creation.
    static inline rf::Ref<MainCamera> instance;

    // Authored: camera height above the ball.
    float Yoffset = 30.0f;
    rf::Ref<rf::GameObject> mcGO;
    // The transform that moves (the camera object's own unless authored otherwise).
    rf::Ref<rf::GameObject> mainCameraTransform;
    // Shake offset added to the followed position.
    glm::vec3 offsetVector{0.0f};
    glm::vec3 baseEulers{33.0f, 0.0f, 0.0f};
    rf::Ref<mc> m_MCInstance;
    bool isFolloving = true;
    // Authored: rotation and extra height of the camera-angle variant.
    glm::vec3 m_BaseCameraEulerRotation{45.0f, 0.0f, 0.0f};
    float m_YAngleOffset = 10.0f;
    // Authored: how far a revive moves the camera.
    glm::vec3 m_ReviveOffset{0.0f, 10.0f, 0.0f};
    rf::Ref<FailureView> m_FailureView;

    // The followed height for a ball at `ballY` moving up at `ballVelocityY`.
    float FollowY(float ballY, float ballVelocityY) const;
    // Shakes the camera for `time` seconds.
    void Shake(float time, float frequency, float amplitudeFactor);
    // Stops following and rises 15 units per second for one second.
    void GoUp();
    void SetOffsetX(float v);
    void SetOffsetY(float v);
    void SetOffsetZ(float v);
    void SetEulersX(float v);
    void SetEulersY(float v);
    void SetEulersZ(float v);
    // Switches the bloom of the camera's picture (read by the renderer).
    void SetBloom(bool isActive) { bloom = isActive; }
    bool bloom = true;
    // Moves the camera by (a, b, c).
    void SetCameraOffset(float a, float b, float c);

protected:
    // Takes the ball, the camera transform and the failure screen.
    void Awake() override;
    // Applies the variant's height and angle and listens for revives.
    void OnFirstEnable() override;
    // Follows the ball; the Space key shakes (development key).
    void Update() override;

private:
    rf::Transform& Cam() const;
    bool CameraAngleVariant() const;
    rf::Routine ShakeRoutine(float time, float frequency, float amplitudeFactor);
    rf::Routine GoUpRoutine();
    rf::Subscription m_ReviveSub;
    // The ball's vertical speed: its body's, or measured between frames.
    float BallVelocityY();
    float m_PreviousBallY = 0.0f;
    bool m_HasPreviousBall = false;
};
