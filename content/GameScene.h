#pragma once
#include <string>

namespace rf {
class Engine;
class Scene;
}  // namespace rf

namespace content {

// The scene names the game registers.
constexpr const char* kGameScene = "Game";

// Registers every scene and template of the game with the engine.
void RegisterGame(rf::Engine& engine);
// Builds the game scene: managers, tower, ball and the four screens.
void BuildGameScene(rf::Scene& scene);

}  // namespace content
