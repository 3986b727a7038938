#pragma once

namespace rf {
class Engine;
class Scene;
}  // namespace rf

namespace content {

constexpr const char* kRenderDemoScene = "RenderDemo";

// How big the render demo is built (benchmarks grow the tower).
struct RenderDemoOptions {
    int rings = 6;
};

// Registers "RenderDemo": a turning tower of ring sectors in three materials, a bouncing
// ball with a see-through shield, and a sprite, under a gradient sky.
void RegisterRenderDemo(rf::Engine& engine, RenderDemoOptions options = {});
void BuildRenderDemo(rf::Scene& scene, const RenderDemoOptions& options);

// Where the demo puts things, for checks of its pictures.
struct RenderDemoLayout {
    static constexpr float kRingSpacing = 2.4f;
    static constexpr float kInnerRadius = 1.0f;
    static constexpr float kOuterRadius = 2.7f;
    static constexpr float kThickness = 0.4f;
    static constexpr float kBallRestY = 0.2f + 0.3f;  // top of the first ring + ball radius
    static constexpr float kBallRadius = 0.3f;
    static constexpr float kBallDistance = 1.85f;  // from the tower's axis, towards the camera
};

}  // namespace content
