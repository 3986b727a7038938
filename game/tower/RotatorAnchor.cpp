/*
 * Eases the object's local position towards a sine wave around its start while turning it about y.
 */
#include "game/tower/RotatorAnchor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void RotatorAnchor::FixedUpdate() {
    rf::Transform& t = transform();
    if (!m_HasStart) {
        m_StartPosition = t.localPosition();
        m_HasStart = true;
    }
    const float dt = rf::Time::deltaTime();
    const glm::vec3 target(m_StartPosition.x, m_StartPosition.y + std::sin(rf::Time::time() * Speed) * Height,
                           m_StartPosition.z);
    // Closes only the `dt` share of the gap, 2 percent for a 0.02 s step, so the bob lags its
    // target and stays smaller than `Height`.
    t.SetLocalPosition(t.localPosition() + (target - t.localPosition()) * std::min(std::max(dt, 0.0f), 1.0f));
    t.Rotate({0.0f, dt * RotateSpeed, 0.0f});
}
