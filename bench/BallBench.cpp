// Cost of one frame of play on the longest tower: the ball falling and bouncing under
// physics, its contacts, passes, splashes, popups and breaking layers, the tower turning,
// with every other component of the game scene running.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/GameScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/GameManager.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "sdk/Gravlin.h"

namespace {

// Level index 90 (the count tables' last entry) in play: Play pressed, the tower turning
// steadily, the ball immortal so that the run never stops on a danger sector.
void BM_BallPlayFrame(benchmark::State& state) {
    rf::Debug::SetEcho(false);
    rf::EngineOptions options;
    options.seed = 11;
    options.assetsDir = RINGFALL_ASSETS_DIR;
    auto engine = std::make_unique<rf::Engine>(options);
    engine->AddHook(rf::FramePhase::AfterRoutines, [](float dt) { Gravlin::Update(dt); });
    content::RegisterGame(*engine);
    GravlinOptions sdk;
    sdk.store = &engine->settings();
    sdk.forcedCohort = "GAME_NORMAL";
    Gravlin::Init(sdk);
    engine->settings().SetInt("currentLevel", 90);
    engine->scenes().LoadSceneImmediate(content::kGameScene);
    GameManager::Instance()->OnPlayClicked();
    mc* ball = mc::Instance();
    ball->isImmortal = true;
    Base* base = Base::Instance();
    long frames = 0;
    for (auto _ : state) {
        base->currentAngle += 3.0f;
        engine->RunFrame(1.0f / 60.0f);
        ++frames;
        if (ball->isLevelFinished) {
            state.PauseTiming();
            engine->scenes().LoadSceneImmediate(content::kGameScene);
            GameManager::Instance()->OnPlayClicked();
            ball = mc::Instance();
            ball->isImmortal = true;
            base = Base::Instance();
            state.ResumeTiming();
        }
    }
    state.counters["layers"] = static_cast<double>(base->platforms.size() - 1);
    state.counters["passed"] = ball->layersPassed();
    state.counters["bounces"] = ball->bounces();
    Gravlin::Shutdown();
    rf::Debug::SetEcho(true);
}
BENCHMARK(BM_BallPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
