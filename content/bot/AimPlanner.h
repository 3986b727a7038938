#pragma once
#include <optional>

#include "content/bot/LayerProfile.h"

namespace content {

// What the bot looks at when it picks a turn: the next layer under the ball and, when it
// can see it, the one after; where the ball is (world angle) and how wide it is (the half
// angle its radius covers on the circle it falls along).
struct AimRequest {
    const LayerProfile* next = nullptr;
    const LayerProfile* after = nullptr;  // may be absent: the bot never looks further
    float ballAngle = 180.0f;
    float halfWidth = 14.0f;
    // The turn still left of the previous frame's plan: a near-equal choice close to it wins,
    // so the aim does not flip between two gaps.
    std::optional<float> previousTurn;
};

// The chosen turn of the tower (degrees of yaw, [-180, 180); positive turns the layers'
// features towards larger world angles) and what the ball meets on the next layer after it.
struct Aim {
    float turn = 0.0f;
    Surface lands = Surface::Solid;
};

// What the ball meets on `layer` when its centre is over world angle `angle`: a gap only
// when the whole ball fits through, danger when any part of it touches danger, the goal
// when it touches the goal, else a solid.
Surface Landing(const LayerProfile& layer, float angle, float halfWidth);

// The best turn for the next layer: the goal or a gap the ball fits through, the nearest
// one first (one that also sets the ball over a gap of the layer after, or away from its
// danger, is worth a little more turning); when there is no such gap, the nearest solid
// spot with room to either side; a danger spot only when the whole ring is danger.
Aim PlanAim(const AimRequest& request);

// Whether turning `layer` by `turn` degrees from where it is now sweeps a danger sector
// under the ball on the way.
bool SweepsDanger(const LayerProfile& layer, float ballAngle, float halfWidth, float turn);

}  // namespace content
