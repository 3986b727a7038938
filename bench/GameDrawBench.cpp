// One rendered frame of the game scene at level 90 (index 89, the longest normal tower):
// every piece drawn with its scheme material, the ball, the column and the sky, through real
// GL on SDL's offscreen driver (or Xvfb's), and the same frame's CPU cost on the null device.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "bench/BenchWindow.h"
#include "content/GameScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/storage/SettingsStore.h"
#include "game/tower/Base.h"
#include "sdk/Gravlin.h"

namespace {

constexpr int kLevelIndex = 89;

// The game scene at the level, on in-memory settings and the SDK stand-in.
struct GameScene {
    std::unique_ptr<rf::Engine> engine;
    GameScene() {
        rf::Debug::SetEcho(false);
        rf::EngineOptions options;
        options.seed = 7;
        options.assetsDir = RINGFALL_ASSETS_DIR;
        engine = std::make_unique<rf::Engine>(options);
        engine->AddHook(rf::FramePhase::AfterRoutines, [](float dt) { Gravlin::Update(dt); });
        content::RegisterGame(*engine);
        GravlinOptions sdk;
        sdk.store = &engine->settings();
        sdk.forcedCohort = "GAME_NORMAL";
        Gravlin::Init(sdk);
        engine->settings().SetInt("currentLevel", kLevelIndex);
        engine->scenes().LoadSceneImmediate(content::kGameScene);
    }
    ~GameScene() {
        Gravlin::Shutdown();
        engine.reset();
    }
};

void Report(benchmark::State& state, const rf::RenderPipeline& pipeline) {
    const rf::RenderStats& s = pipeline.stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["batches"] = s.batches;
    state.counters["renderers"] = s.batchedRenderers + s.singleRenderers;
    state.counters["culled"] = s.culled;
    if (const Base* base = Base::Instance()) state.counters["layers"] = static_cast<double>(base->platforms.size());
}

void BM_GameSceneLevel90Gl(benchmark::State& state) {
    rf::SdlWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL ES context (offscreen driver or Xvfb); nothing to measure");
        return;
    }
    GameScene game;
    rf::RenderPipeline pipeline(window->device());
    pipeline.SetViewport(window->pixelWidth(), window->pixelHeight());
    pipeline.Attach(*game.engine);
    game.engine->RunFrames(2);
    for (auto _ : state) {
        game.engine->RunFrame(1.0f / 60.0f);
        window->Present();
        glFinish();
    }
    Report(state, pipeline);
}
BENCHMARK(BM_GameSceneLevel90Gl)->Unit(benchmark::kMillisecond);

// The same frame through the null device: the scene's frame plus the pipeline's walk,
// batching and sorting.
void BM_GameSceneLevel90PipelineOnly(benchmark::State& state) {
    GameScene game;
    rf::NullGraphicsDevice device;
    rf::RenderPipeline pipeline(device);
    pipeline.Attach(*game.engine);
    game.engine->RunFrames(2);
    for (auto _ : state) game.engine->RunFrame(1.0f / 60.0f);
    Report(state, pipeline);
}
BENCHMARK(BM_GameSceneLevel90PipelineOnly)->Unit(benchmark::kMillisecond);

}  // namespace
