#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace rftest {

// Records hook calls of components into one shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    bool Has(const std::string& s) const {
        for (const auto& l : lines)
            if (l == s) return true;
        return false;
    }
    int IndexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

// A fresh engine with a fixed seed and an empty scene "Test" loaded; frames are 1/60 s.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rf::Debug::SetEcho(false);
        rf::EngineOptions options;
        options.seed = 1234;
        options.assetsDir = RINGFALL_ASSETS_DIR;
        engine = std::make_unique<rf::Engine>(options);
        engine->scenes().RegisterScene("Test", [](rf::Scene&) {});
        engine->scenes().LoadSceneImmediate("Test");
    }
    void TearDown() override {
        engine.reset();
        rf::Debug::SetEcho(true);
    }
    void Frames(int n) { engine->RunFrames(n); }
    rf::Scene& scene() { return engine->scenes().activeScene(); }
    rf::GameObject* Make(const std::string& name, rf::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }

    Journal journal;  // outlives the engine, so hooks may write to it while it tears down
    std::unique_ptr<rf::Engine> engine;
};


}  // namespace rftest
