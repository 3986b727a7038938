// Costs of the media systems per frame: the particle simulation and the software mixer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// The scene is registered with an empty builder and loaded at once, so activeScene() has a scene
// for the benchmarks to put objects in before a frame has run.
std::unique_ptr<rf::Engine> MediaEngine() {
    rf::Debug::SetEcho(false);
    auto engine = std::make_unique<rf::Engine>();
    engine->scenes().RegisterScene("Bench", [](rf::Scene&) {});
    engine->scenes().LoadSceneImmediate("Bench");
    return engine;
}

// 10,000 live particles with gravity and both life curves; none dies during the run.
rf::ParticleSystem* TenThousand(rf::Engine& engine, rf::SimulationSpace space) {
    auto* ps = engine.scenes().activeScene().CreateObject("Sparks")->AddComponent<rf::ParticleSystem>();
    ps->Stop(true);
    ps->simulationSpace = space;
    // The cap matches the count given to Emit below; change the two together, or the benchmark
    // names no longer fit the load.
    ps->maxParticles = 10000;
    // At 1/60 s a step this lifetime takes about 60 million steps to use up. Even 6,000 steps add
    // only 100 s, or 0.0001 of a life, so both life curves are read close to their first key.
    ps->startLifetime = 1e6f;
    ps->startSpeed = {1.0f, 5.0f};
    ps->gravityModifier = 0.5f;
    ps->shape = rf::ParticleShape::Sphere;
    ps->colorOverLifetime = rf::Gradient({{0.0f, {1, 1, 1, 1}}, {0.5f, {1, 0.8f, 0.2f, 1}}, {1.0f, {1, 0, 0, 0}}});
    ps->sizeOverLifetime = rf::Curve({{0.0f, 0.2f}, {0.3f, 1.0f}, {1.0f, 0.0f}});
    // The burst comes last, once lifetime, speed, shape and space are all set.
    ps->Emit(10000);
    return ps;
}

void BM_Particles10000Update(benchmark::State& state) {
    auto engine = MediaEngine();
    rf::ParticleSystem* ps = TenThousand(*engine, rf::SimulationSpace::World);
    for (auto _ : state) {
        ps->Simulate(1.0f / 60.0f);
        // Handing the result to DoNotOptimize keeps the compiler from dropping work whose output
        // is otherwise unread.
        benchmark::DoNotOptimize(ps->LiveParticles().data());
    }
    // The count is read once, after the loop, and stands for every iteration because no particle
    // expires meanwhile.
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_Particles10000Update)->Unit(benchmark::kMicrosecond);

// Local space adds the hand-over to world space that the renderer asks for each frame.
void BM_Particles10000UpdateLocalToWorld(benchmark::State& state) {
    auto engine = MediaEngine();
    rf::ParticleSystem* ps = TenThousand(*engine, rf::SimulationSpace::Local);
    for (auto _ : state) {
        ps->Simulate(1.0f / 60.0f);
        // The loop body is the same as in the world-space benchmark, so the difference between the
        // two times is the price of local space. LiveParticles() has to stay inside the loop for
        // that to hold.
        benchmark::DoNotOptimize(ps->LiveParticles().data());
    }
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_Particles10000UpdateLocalToWorld)->Unit(benchmark::kMicrosecond);

// 32 looping voices at assorted pitches and volumes, mixed to stereo for one 1/60 s frame.
void BM_Mix32VoicesOneFrame(benchmark::State& state) {
    std::vector<float> tone(44100);
    // One second of a 440 Hz sine holds 440 whole cycles, so the loop point joins without a jump.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 44100.0f);
    const auto clip = rf::AudioClip::FromSamples("tone", std::move(tone), 1, 44100);
    rf::Mixer mixer(44100, 2);
    // Voice 0 plays at volume 0.3 and pitch 0.75, voice 31 at 0.92 and 1.525. Looping keeps the
    // load constant: the clip lasts one second, so at pitch 1 a one-shot voice would run out after
    // 60 mixes of 735 frames.
    for (int i = 0; i < 32; ++i)
        mixer.Play(clip, {.volume = 0.3f + 0.02f * i, .pitch = 0.75f + 0.025f * i, .loop = true});
    constexpr int kFrames = 735;  // 44100 / 60
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one frame of one voice, 32 * 735 = 23,520 per iteration.
    state.SetItemsProcessed(state.iterations() * 32 * kFrames);
}
BENCHMARK(BM_Mix32VoicesOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
