#pragma once
#include "engine/core/Component.h"

// The rotator obstacle: it bobs up and down around where it started and spins about y,
// one step per physics step.
class RotatorAnchor : public rf::Component {
public:
    float Speed = 2.0f;
    float RotateSpeed = 1.0f;
    float Height = 1.0f;

protected:
    void FixedUpdate() override;

private:
    glm::vec3 m_StartPosition{0.0f};
    bool m_HasStart = false;
};
