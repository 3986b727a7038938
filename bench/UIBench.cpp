// Cost of the UI: layout plus batching of a screen with 200 widgets (rounded rows with a
// label each, in a vertical layout group), and a whole frame of the widget gallery through
// the null device, with the draw calls it needs as counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/UIGallery.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIShapes.h"

namespace {

// 100 rows, each a nine-slice image and a text: 200 widgets.
void BuildWidgets(rf::Scene& scene) {
    // The canvas is the root. The column stretches over it and the layout group stacks the rows
    // inside, so each build has to work out nested rectangles.
    rf::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<rf::RectTransform>();
    canvas->AddComponent<rf::Canvas>();
    rf::GameObject* column = scene.CreateObject("Column", &canvas->transform());
    column->AddComponent<rf::RectTransform>()->Stretch();
    auto* v = column->AddComponent<rf::VerticalLayoutGroup>();
    v->spacing = 2.0f;
    v->childControlWidth = v->childForceExpandWidth = true;
    // 100 rows of 17 units with 99 gaps of 2 come to 1,898, just under the 1,920 height passed to
    // Build below. More or taller rows would run past it.
    for (int i = 0; i < 100; ++i) {
        rf::GameObject* row = scene.CreateObject("Row" + std::to_string(i), &column->transform());
        row->AddComponent<rf::RectTransform>()->sizeDelta = {1000.0f, 17.0f};
        auto* img = row->AddComponent<rf::Image>();
        // The border repeats the 8 given to RoundedRect, so the two should change together. Top
        // and bottom borders take 16 of the row's 17 units, which leaves a middle strip of 1.
        img->sprite = rf::UIShapes::RoundedRect(8);
        img->type = rf::Image::Type::Sliced;
        img->border = glm::vec4(8.0f);
        rf::GameObject* label = scene.CreateObject("Label", &row->transform());
        label->AddComponent<rf::RectTransform>()->Stretch();
        auto* t = label->AddComponent<rf::Text>();
        t->fontSize = 14.0f;
        // The colour tag gives each label a second colour, so the text has markup to parse as well
        // as glyphs to place. Row 7 shows +70 in yellow.
        t->SetText("Row " + std::to_string(i) + " <color=yellow>+" + std::to_string(i * 10) + "</color>");
    }
}

// The builder is a plain function pointer, so it can be a free function or a lambda without
// captures, but it can't carry state.
std::unique_ptr<rf::Engine> EngineWith(const char* name, void (*build)(rf::Scene&)) {
    rf::Debug::SetEcho(false);
    auto engine = std::make_unique<rf::Engine>();
    engine->scenes().RegisterScene(name, build);
    engine->scenes().LoadSceneImmediate(name);
    return engine;
}

// Calls Build directly and runs no engine frame, so component updates and device submission stay
// out of the time. The widgets don't change between iterations.
void BM_UILayoutAndBatch200Widgets(benchmark::State& state) {
    auto engine = EngineWith("Widgets", BuildWidgets);
    rf::NullGraphicsDevice device;
    rf::RenderPipeline pipeline(device);
    rf::UIRenderer ui(pipeline);
    ui.Build(1080, 1920);  // glyphs rasterised once, as in the first frame of a screen
    for (auto _ : state) {
        ui.Build(1080, 1920);
        // The vertices are handed to DoNotOptimize so that the compiler can't discard the build.
        benchmark::DoNotOptimize(ui.geometry().vertices().data());
    }
    state.counters["graphics"] = ui.stats().graphics;
    state.counters["vertices"] = ui.stats().vertices;
    state.counters["batches"] = static_cast<double>(ui.geometry().batches().size());
}
BENCHMARK(BM_UILayoutAndBatch200Widgets)->Unit(benchmark::kMicrosecond);

// Unlike the benchmark above, this one times the full engine frame. The UI renderer isn't called
// in the loop: it is reached through the pipeline it was built on, which the engine drives once
// attached.
void BM_UIGalleryFrameNull(benchmark::State& state) {
    rf::Debug::SetEcho(false);
    auto engine = std::make_unique<rf::Engine>();
    content::RegisterUIGallery(*engine);
    engine->scenes().LoadSceneImmediate(content::kUIGalleryScene);
    rf::NullGraphicsDevice device;
    rf::RenderPipeline pipeline(device);
    // The same portrait size as the 200-widget build uses.
    pipeline.SetViewport(1080, 1920);
    pipeline.Attach(*engine);
    // Must exist before the warm-up frames, or they would run without the UI and leave its
    // first-time work to the timed loop.
    rf::UIRenderer ui(pipeline);
    engine->RunFrames(2);
    for (auto _ : state) engine->RunFrame(1.0f / 60.0f);
    // The UI's share comes from its own batch count and the frame's figure from the device, so the
    // two can be compared.
    state.counters["uiDrawCalls"] = ui.stats().batches;
    state.counters["frameDrawCalls"] = device.drawCalls();
    state.counters["graphics"] = ui.stats().graphics;
    state.counters["vertices"] = ui.stats().vertices;
    // Detached by hand while engine, pipeline and UI renderer are all still alive; after this the
    // locals are destroyed in reverse order, the UI renderer first.
    pipeline.Detach();
}
BENCHMARK(BM_UIGalleryFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace
