// Costs of the engine's hot paths: frames, event dispatch and routines.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

struct Spinner : rf::Component {
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * 0.016f;
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

// Loads an empty scene, so that benchmarks can add their own objects to activeScene() and the
// empty-frame benchmark has nothing but the engine to time.
std::unique_ptr<rf::Engine> MakeEngine() {
    rf::Debug::SetEcho(false);
    auto engine = std::make_unique<rf::Engine>();
    engine->scenes().RegisterScene("Bench", [](rf::Scene&) {});
    engine->scenes().LoadSceneImmediate("Bench");
    return engine;
}

// An engine whose scene holds `count` objects with one T each, past their first frame.
template <class T>
std::unique_ptr<rf::Engine> EngineWith(int count) {
    auto engine = MakeEngine();
    rf::Scene& scene = engine->scenes().activeScene();
    for (int i = 0; i < count; ++i) scene.CreateObject("Obj")->AddComponent<T>();
    // The components' first frame is run here, untimed, so one-off start work doesn't count
    // towards the benchmarks.
    engine->RunFrame(1.0f / 60.0f);
    return engine;
}

// The baseline: what a frame costs with no objects. Subtract it from the other frame benchmarks to
// see what their contents add.
void BM_FrameEmptyScene(benchmark::State& state) {
    auto engine = MakeEngine();
    for (auto _ : state) engine->RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameEmptyScene);

// Compare with the trivial-update run below: the object count is the same, so the difference is
// the rotation write in Spinner.
void BM_Frame1000UpdatingObjects(benchmark::State& state) {
    auto engine = EngineWith<Spinner>(1000);
    for (auto _ : state) engine->RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000UpdatingObjects);

// The smallest possible update, a single increment, so nearly all the time measured is the engine
// reaching it.
struct Counter : rf::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
// Overrides nothing, so it has no per-frame work to be called for.
struct Idle : rf::Component {};

// The engine's own cost per updating component, without the work the component does.
void BM_Frame1000TrivialUpdates(benchmark::State& state) {
    auto engine = EngineWith<Counter>(1000);
    for (auto _ : state) engine->RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000TrivialUpdates);

// 10,000 components without per-frame hooks cost nothing after their first frame.
void BM_Frame10000IdleObjects(benchmark::State& state) {
    auto engine = EngineWith<Idle>(10000);
    for (auto _ : state) engine->RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame10000IdleObjects);

// Building and tearing down a scene of 1,000 objects with two components each.
void BM_LoadScene1000Objects(benchmark::State& state) {
    auto engine = MakeEngine();
    // Registered beside the empty scene on the same engine; the builder runs again on every load.
    engine->scenes().RegisterScene("Big", [](rf::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            rf::GameObject* go = s.CreateObject("Obj");
            go->AddComponent<Counter>();
            go->AddComponent<Idle>();
        }
    });
    // The first iteration replaces the empty scene and later ones replace the previous thousand
    // objects, so the teardown cost appears from the second iteration on.
    for (auto _ : state) engine->scenes().LoadSceneImmediate("Big");
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadScene1000Objects);

// Two listeners are attached, and an item is one Raise, not one handler call: 10,000 items mean
// 20,000 calls.
void BM_Dispatch10000Events(benchmark::State& state) {
    rf::Event<int> ev;
    int sum = 0;
    // The results of Add are held in locals for the whole run rather than dropped.
    auto a = ev.Add([&](int v) { sum += v; });
    auto b = ev.Add([&](int v) { sum -= v / 2; });
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) ev.Raise(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Dispatch10000Events);

// Never finishes: it counts, then waits for the next frame. It keeps a reference to the counter,
// so the caller's int must outlive every resume.
rf::Routine Ticker(int& ticks) {
    for (;;) {
        ++ticks;
        co_await rf::NextFrame{};
    }
}

void BM_Frame1000Routines(benchmark::State& state) {
    auto engine = MakeEngine();
    // A bare Component is enough as host, since it only has to own the routines and has no update
    // of its own to add to the time.
    rf::Component* host = engine->scenes().activeScene().CreateObject("Host")->AddComponent<rf::Component>();
    int ticks = 0;
    for (int i = 0; i < 1000; ++i) host->StartRoutine(Ticker(ticks));
    for (auto _ : state) engine->RunFrame(1.0f / 60.0f);
    // One item is one routine resumed in one frame.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Routines);

}  // namespace
