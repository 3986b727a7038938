/*
 * Moves the camera transform from the ball's height and vertical speed, with shakes, a revive
 * offset and a closing rise on top. Awake collects the references, OnFirstEnable uses them to set
 * the starting view and to listen for revives, and Update then places the camera at the height
 * FollowY returns. FollowY starts from the camera's current height, so the transform itself holds
 * the follow state. A shake acts through `offsetVector`, which Update adds, while GoUp ends the
 * following and moves the transform directly.
 */
#include "game/tower/MainCamera.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameType.h"
#include "game/screens/FailureView.h"
#include "game/tower/mc.h"

void MainCamera::Awake() {
    instance = this;
    if (mc* ball = mc::Instance()) {
        m_MCInstance = ball;
        if (!mcGO) mcGO = &ball->gameObject();
    }
    if (!mainCameraTransform) mainCameraTransform = &gameObject();
    if (!m_FailureView) m_FailureView = FailureView::Instance();
}

// An empty reference falls back to this object's own transform, so callers need no null check.
rf::Transform& MainCamera::Cam() const {
    rf::GameObject* go = mainCameraTransform.Get();
    return go ? go->transform() : gameObject().transform();
}

bool MainCamera::CameraAngleVariant() const {
    const mc* ball = m_MCInstance.Get();
    return ball && ball->gameId == GameType::GAME_CAMERA_ANGLE;
}

void MainCamera::OnFirstEnable() {
    rf::Transform& cam = Cam();
    if (CameraAngleVariant()) {
        // FollowY counts the same extra height, so the first followed frame doesn't drop it again.
        cam.SetPosition(cam.position() + glm::vec3(0.0f, m_YAngleOffset, 0.0f));
        baseEulers = m_BaseCameraEulerRotation;
    } else {
        baseEulers = {33.0f, 0.0f, 0.0f};
    }
    cam.SetEulerAngles(baseEulers);
    if (FailureView* failure = m_FailureView.Get()) {
        m_ReviveSub = failure->OnRevive.Add([this] { SetCameraOffset(m_ReviveOffset.x, m_ReviveOffset.y, m_ReviveOffset.z); });
    }
}

// With `Yoffset` 30 and the camera at 130, the reference height is 100. A ball at 95 brings the
// camera down to 125, and one at 105 leaves it at 130, unless its speed is above 60, which lifts
// the camera to 135.
float MainCamera::FollowY(float ballY, float ballVelocityY) const {
    const float camY = Cam().position().y;
    // This variant returns before the speed test, so a strong throw doesn't raise its camera.
    if (CameraAngleVariant()) return std::min(ballY, camY - Yoffset - m_YAngleOffset) + Yoffset + m_YAngleOffset;
    // Only a throw stronger than the ordinary bounce (60 up) lifts the camera.
    if (ballVelocityY > 60.0f) return std::max(ballY, camY - Yoffset) + Yoffset;
    return std::min(ballY, camY - Yoffset) + Yoffset;
}

float MainCamera::BallVelocityY() {
    rf::GameObject* ball = mcGO.Get();
    if (!ball) return 0.0f;
    const float y = ball->transform().position().y;
    if (const rf::Rigidbody* body = ball->GetComponent<rf::Rigidbody>()) {
        // The height is recorded on this path too, so a ball that loses its body is measured from
        // a recent frame.
        m_PreviousBallY = y;
        m_HasPreviousBall = true;
        return body->velocity.y;
    }
    // A ball without a body (moved by hand) is measured frame to frame.
    const float dt = rf::Time::deltaTime();
    // Without an earlier height, or with a zero time step, there is nothing to divide and the
    // speed counts as zero.
    const float v = (m_HasPreviousBall && dt > 0.0f) ? (y - m_PreviousBallY) / dt : 0.0f;
    m_PreviousBallY = y;
    m_HasPreviousBall = true;
    return v;
}

void MainCamera::Update() {
    if (rf::Input::Current().GetKeyDown(rf::Key::Space)) Shake(0.5f, 10.0f, 1.0f);
    // Measured before the follow check, so the stored height stays current while following is off.
    const float velocityY = BallVelocityY();
    if (!isFolloving) return;
    rf::GameObject* ball = mcGO.Get();
    if (!ball) return;
    const float y = FollowY(ball->transform().position().y, velocityY);
    // X and z are rewritten on each followed frame, so only `offsetVector` can shift the view
    // sideways here.
    Cam().SetPosition(glm::vec3(0.0f, y, -50.0f) + offsetVector);
}

void MainCamera::Shake(float time, float frequency, float amplitudeFactor) {
    rf::Debug::Log(" --- Camera Shake");
    StartRoutine(ShakeRoutine(time, frequency, amplitudeFactor));
}

rf::Routine MainCamera::ShakeRoutine(float time, float frequency, float amplitudeFactor) {
    const float seed = rf::Random::Range(1.0f, 500.0f);
    // Squaring makes small factors much gentler: 0.5 gives a quarter of the full strength.
    const float a2 = amplitudeFactor * amplitudeFactor;
    float t = 0.0f;
    while (t < 1.0f) {
        // `t` is the finished share of the shake, so a zero or negative `time` ends it in one
        // step.
        t += time > 0.0f ? rf::Time::deltaTime() / time : 1.0f;
        const float fade = std::max(0.0f, 1.0f - t);
        // Subtracting 0.5 centres the noise on zero, and the separate 100 and 200 starts keep the
        // two axes from moving in step.
        offsetVector = {3.0f * a2 * (rf::Mathf::PerlinNoise(t * frequency + 100.0f, seed) - 0.5f) * fade,
                        a2 * (rf::Mathf::PerlinNoise(t * frequency + 200.0f, seed) - 0.5f) * fade, 0.0f};
        co_await rf::NextFrame{};
    }
    offsetVector = glm::vec3(0.0f);
}

void MainCamera::GoUp() {
    rf::Debug::LogWarning("Calling camera go up");
    // Update would otherwise overwrite the rise with the followed height.
    isFolloving = false;
    StartRoutine(GoUpRoutine());
}

rf::Routine MainCamera::GoUpRoutine() {
    for (float t = 0.0f; t < 1.0f;) {
        co_await rf::NextFrame{};
        // The last step is cut to the time left, so the rise totals 15 units at any frame rate: at
        // `t` 0.95, a 0.1 s frame counts as 0.05.
        const float dt = std::min(rf::Time::deltaTime(), 1.0f - t);
        t += rf::Time::deltaTime();
        Cam().SetPosition(Cam().position() + glm::vec3(0.0f, 15.0f * dt, 0.0f));
    }
}

// While the camera follows, the next Update replaces a position set this way.
void MainCamera::SetOffsetX(float v) {
    glm::vec3 p = Cam().localPosition();
    p.x = v;
    Cam().SetLocalPosition(p);
}
void MainCamera::SetOffsetY(float v) {
    glm::vec3 p = Cam().localPosition();
    p.y = v;
    Cam().SetLocalPosition(p);
}
void MainCamera::SetOffsetZ(float v) {
    glm::vec3 p = Cam().localPosition();
    p.z = v;
    Cam().SetLocalPosition(p);
}
void MainCamera::SetEulersX(float v) {
    glm::vec3 e = Cam().localEulerAngles();
    e.x = v;
    Cam().SetLocalEulerAngles(e);
}
void MainCamera::SetEulersY(float v) {
    glm::vec3 e = Cam().localEulerAngles();
    e.y = v;
    Cam().SetLocalEulerAngles(e);
}
void MainCamera::SetEulersZ(float v) {
    glm::vec3 e = Cam().localEulerAngles();
    e.z = v;
    Cam().SetLocalEulerAngles(e);
}

void MainCamera::SetCameraOffset(float a, float b, float c) { Cam().SetPosition(Cam().position() + glm::vec3(a, b, c)); }
