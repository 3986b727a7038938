#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rf {
class GameObject;
class MeshRenderer;
}  // namespace rf

namespace content {

// A soft round shadow on whatever solid lies below the ball, smaller and fainter as the ball
// rises: it shows where the ball will land. Sits on its own object (the ball's components
// stay as they are).
class BallShadow : public rf::Component {
public:
    rf::Ref<rf::GameObject> ball;
    float ballRadius = 0.5f;
    // Heights above the surface at which the shadow is full and gone.
    float fullHeight = 1.0f;
    float fadeHeight = 20.0f;

    // Places the shadow for the ball's current position (hidden when nothing is below).
    void Place();

protected:
    // After the frame's moves, so it sits where the ball is drawn.
    void LateUpdate() override { Place(); }
};

}  // namespace content
