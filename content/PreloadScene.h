#pragma once

namespace rf {
class Scene;
}  // namespace rf

namespace content {

// The start-up scene's name; it is the first scene of the build.
constexpr const char* kPreloadScene = "Preload";

// Builds the start-up scene: the Preload component with its authored scene table
// (assets/scenes/preload.json) and the loading screen.
void BuildPreloadScene(rf::Scene& scene);

}  // namespace content
