// Cost of building the tower: the level builder alone, and a whole game-scene load around it,
// for the first level, a mid level and the longest tower.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/GameScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "game/tower/Base.h"
#include "sdk/Gravlin.h"

namespace {

// An engine with the game registered and the scene loaded at level index `level`.
std::unique_ptr<rf::Engine> GameAt(int level) {
    rf::Debug::SetEcho(false);
    rf::EngineOptions options;
    options.seed = 7;
    options.assetsDir = RINGFALL_ASSETS_DIR;
    auto engine = std::make_unique<rf::Engine>(options);
    content::RegisterGame(*engine);
    GravlinOptions sdk;
    sdk.store = &engine->settings();
    sdk.forcedCohort = "GAME_NORMAL";
    Gravlin::Init(sdk);
    engine->settings().SetInt("currentLevel", level);
    engine->scenes().LoadSceneImmediate(content::kGameScene);
    return engine;
}

// Base::CreateLevel alone: destroying the last tower's layers and stacking the new ones.
void BM_TowerCreateLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto engine = GameAt(0);
    Base* base = Base::Instance();
    uint32_t seed = 1;
    for (auto _ : state) {
        rf::Random::InitState(seed++);
        Base::currentLevel = level;
        base->currentYOffset = -15.0f;
        base->CreateLevel();
        state.PauseTiming();
        engine->ProcessDestroyQueue();
        state.ResumeTiming();
    }
    state.counters["layers"] = static_cast<double>(base->platforms.size() - 1);
    Gravlin::Shutdown();
}
BENCHMARK(BM_TowerCreateLevel)->Arg(0)->Arg(50)->Arg(90)->Unit(benchmark::kMicrosecond);

// A full reload of the game scene at the level (every manager, screen and the tower).
void BM_GameSceneLoadWithTower(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto engine = GameAt(level);
    for (auto _ : state) engine->scenes().LoadSceneImmediate(content::kGameScene);
    Gravlin::Shutdown();
}
BENCHMARK(BM_GameSceneLoadWithTower)->Arg(0)->Arg(50)->Arg(90)->Unit(benchmark::kMicrosecond);

}  // namespace
