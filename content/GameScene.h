#pragma once
#include <memory>
#include <string>

namespace rf {
class Engine;
class Scene;
}  // namespace rf

namespace content {

struct TowerData;

// The scene names the game registers.
constexpr const char* kGameScene = "Game";

// Registers every scene and template of the game with the engine.
void RegisterGame(rf::Engine& engine);
// Builds the game scene: managers, tower, ball, camera and the four screens.
void BuildGameScene(rf::Scene& scene);
// The same, from tower data already read.
void BuildGameScene(rf::Scene& scene, const std::shared_ptr<const TowerData>& towerData);

}  // namespace content
