#pragma once
#include <nlohmann/json_fwd.hpp>

class mc;
namespace rf {
class GameObject;
}  // namespace rf

namespace content {

// Fills the ball object of the game scene: its body and collider, the spinning visual with
// its animator, its sounds and particle effects, the HUD texts it writes (under `canvas`),
// the "+N" and award popup templates and the pool of paint splashes. `data` is the
// "ball" block of assets/scenes/game.json. Call inside the scene build.
void SetUpBall(rf::GameObject& ball, mc& controller, rf::GameObject& canvas, const nlohmann::json& data);

}  // namespace content
