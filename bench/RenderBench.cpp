// Frame cost of the renderer: the RenderDemo tower grown to 100 rings, drawn with real GL
// through SDL's offscreen driver (or Xvfb's), against an empty frame (clear and present),
// and the pipeline's own CPU cost through the null device.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "bench/BenchWindow.h"
#include "content/RenderDemo.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderPipeline.h"

namespace {

// Shared by the GL and the null-device runs, so their times describe the same tower.
constexpr int kRings = 100;

// The ring count must be in the options before RegisterRenderDemo gets them, and the scene must be
// registered before it can be loaded by name.
std::unique_ptr<rf::Engine> DemoEngine(int rings) {
    rf::Debug::SetEcho(false);
    auto engine = std::make_unique<rf::Engine>();
    content::RenderDemoOptions options;
    options.rings = rings;
    content::RegisterRenderDemo(*engine, options);
    engine->scenes().LoadSceneImmediate(content::kRenderDemoScene);
    return engine;
}

// Times a whole frame: engine update, pipeline, present and the wait for GL. Without a window it
// reports a skip and returns before anything is built.
void BM_RenderDemo100RingsGl(benchmark::State& state) {
    rf::SdlWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL ES context (offscreen driver or Xvfb); nothing to measure");
        return;
    }
    // The engine is declared before the pipeline attached to it, so at the end of the function the
    // pipeline is destroyed first, while the engine still exists.
    auto engine = DemoEngine(kRings);
    rf::RenderPipeline pipeline(window->device());
    pipeline.SetViewport(window->pixelWidth(), window->pixelHeight());
    // Once attached, the pipeline does its drawing from within the engine's frames, which is why
    // the loop has no draw call of its own.
    pipeline.Attach(*engine);
    // Two untimed frames keep first-frame work out of the measurement.
    engine->RunFrames(2);
    for (auto _ : state) {
        engine->RunFrame(1.0f / 60.0f);
        window->Present();
        // GL may queue commands and return early. glFinish blocks until they are complete, so each
        // iteration pays for its own drawing.
        glFinish();
    }
    // The counters are read after the loop and so describe the finished run's stats, not a sum
    // made here.
    state.counters["drawCalls"] = pipeline.stats().drawCalls;
    state.counters["batches"] = pipeline.stats().batches;
    state.counters["renderers"] = pipeline.stats().batchedRenderers + pipeline.stats().singleRenderers;
    state.counters["culled"] = pipeline.stats().culled;
}
BENCHMARK(BM_RenderDemo100RingsGl)->Unit(benchmark::kMillisecond);

// The floor to compare the tower frame with: it drives the device directly, with no engine, scene
// or pipeline, but ends each iteration with the same present and glFinish.
void BM_EmptyFrameGl(benchmark::State& state) {
    rf::SdlWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL ES context (offscreen driver or Xvfb); nothing to measure");
        return;
    }
    // Only the size is set; the rest of the setup keeps its defaults.
    rf::FrameSetup setup;
    setup.width = window->pixelWidth();
    setup.height = window->pixelHeight();
    for (auto _ : state) {
        window->device().BeginFrame(setup);
        window->device().EndFrame();
        window->Present();
        glFinish();
    }
    state.counters["drawCalls"] = 0;
}
BENCHMARK(BM_EmptyFrameGl)->Unit(benchmark::kMillisecond);

// The same tower through the null device: scene walk, batching and sorting only.
void BM_RenderDemo100RingsPipelineOnly(benchmark::State& state) {
    // No window is needed here, so this benchmark also runs where the GL ones are skipped. Taking
    // its time from theirs gives a rough idea of what the real device and the present add.
    auto engine = DemoEngine(kRings);
    rf::NullGraphicsDevice device;
    rf::RenderPipeline pipeline(device);
    pipeline.Attach(*engine);
    engine->RunFrames(2);
    for (auto _ : state) engine->RunFrame(1.0f / 60.0f);
    state.counters["drawCalls"] = pipeline.stats().drawCalls;
}
BENCHMARK(BM_RenderDemo100RingsPipelineOnly)->Unit(benchmark::kMillisecond);

}  // namespace
