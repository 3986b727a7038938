#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rf {
class ParticleSystem;
}

namespace content {

// The ball's trail: a stream of soft dots left behind in the world, in the scheme's trail
// colour, that shrink and fade within a fraction of a second. It follows the colour
// whenever the scheme or the glow changes it.
class BallTrail : public rf::Component {
public:
    rf::Ref<rf::ParticleSystem> particles;

protected:
    // Copies the trail colour onto the stream.
    void LateUpdate() override;
};

// Adds the trail under `ball`.
BallTrail& AddBallTrail(rf::GameObject& ball);

}  // namespace content
