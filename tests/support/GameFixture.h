#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "sdk/Gravlin.h"

namespace rftest {

// The real game scene on a fresh engine, an in-memory settings store and the SDK stand-in
// (no analytics file). Set `cohort` or store keys before calling Start().
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rf::Debug::SetEcho(false);
        rf::EngineOptions options;
        options.seed = 99;
        options.assetsDir = RINGFALL_ASSETS_DIR;  // the shipped data, wherever the test runs
        engine = std::make_unique<rf::Engine>(options);
        hook = engine->AddHook(rf::FramePhase::AfterRoutines, [](float dt) { Gravlin::Update(dt); });
        content::RegisterGame(*engine);
    }
    // Starts the SDK and loads the game scene.
    void Start(const std::string& cohort = "GAME_NORMAL") {
        GravlinOptions sdk;
        sdk.store = &engine->settings();
        sdk.forcedCohort = cohort;
        sdk.seed = 5;
        sdk.interstitialSeconds = 0.5f;
        sdk.interstitialMinInterval = 0.0f;
        Gravlin::Init(sdk);
        engine->scenes().LoadSceneImmediate(content::kGameScene);
    }
    void TearDown() override {
        Gravlin::Shutdown();
        engine.reset();
        rf::Debug::SetEcho(true);
    }
    void Frames(int n) { engine->RunFrames(n); }
    rf::SettingsStore& store() { return engine->settings(); }
    // Names of the analytics events sent so far.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Gravlin::TrackedEvents()) names.push_back(e.name);
        return names;
    }
    const TrackedEvent* LastEvent(const std::string& name) const {
        const TrackedEvent* found = nullptr;
        for (const auto& e : Gravlin::TrackedEvents())
            if (e.name == name) found = &e;
        return found;
    }

    std::unique_ptr<rf::Engine> engine;
    int hook = 0;
};

}  // namespace rftest
