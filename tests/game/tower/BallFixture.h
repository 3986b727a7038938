#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RingSectorCollider.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "game/flow/FSMManager.h"
#include "game/tower/Base.h"
#include "game/tower/BonusModeManager.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

namespace rftest {

// The real game scene with handles on the ball and the tower. `Begin(level)` stores the
// level index and loads the scene; by default the ball is held still (kinematic) so that a
// test moves it by hand, and contacts are handed to it as the physics world would.
class BallFixture : public GameFixture {
protected:
    void TearDown() override {
        mc::score = 0;
        mc::needOpenChallenges = mc::needOpenChallengePopUp = false;
        BonusModeManager::IsBonusRound = false;
        GameFixture::TearDown();
        if (!m_TempDir.empty()) std::filesystem::remove_all(m_TempDir);
    }
    // Puts a real SQLite store in a fresh temporary folder under the engine.
    void UseSqliteStore() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_TempDir = std::filesystem::temp_directory_path() / ("ringfall-ball-" + std::to_string(::getpid()) + "-" +
                                                              test->test_suite_name() + "." + test->name());
        std::filesystem::remove_all(m_TempDir);
        std::filesystem::create_directories(m_TempDir);
        engine->SetSettings(std::make_unique<rf::SqliteSettingsStore>(m_TempDir));
    }
    // The same folder opened again, as the next launch would.
    std::unique_ptr<rf::SqliteSettingsStore> ReopenStore() const {
        return std::make_unique<rf::SqliteSettingsStore>(m_TempDir);
    }
    void Begin(int level = 0, const std::string& cohort = "GAME_NORMAL", bool hold = true) {
        store().SetInt("currentLevel", level);
        Start(cohort);
        ball = mc::Instance();
        base = Base::Instance();
        body = ball->GetComponent<rf::Rigidbody>();
        if (hold) Hold();
    }
    void Hold() {
        body->isKinematic = true;
        body->velocity = glm::vec3(0.0f);
    }
    rf::GameObject* Layer(int index) const { return base->platforms[static_cast<size_t>(index)].Get(); }
    int LayerCount() const { return static_cast<int>(base->platforms.size()); }
    // Moves the ball just below layer `index` and runs a frame, so it counts the pass.
    void DropBelow(int index) {
        const float y = Layer(index)->transform().position().y;
        ball->transform().SetPosition({0.0f, y - 5.0f, -3.75f});
        Frames(1);
    }
    // The first ring piece of the layer that is no danger, goal or trigger.
    static rf::GameObject* Piece(rf::GameObject& layer) {
        for (rf::Transform* child : layer.transform().children()) {
            auto* c = child->gameObject().GetComponent<rf::RingSectorCollider>();
            if (c && !c->isTrigger && child->gameObject().CompareTag("Untagged")) return &child->gameObject();
        }
        return nullptr;
    }
    // A collider with the tag on the layer, far from the ball's column so that only the
    // contacts a test hands in reach the ball.
    rf::GameObject* Tagged(rf::GameObject& layer, const std::string& tag) {
        rf::GameObject* go = rf::GameObject::Create("Test" + tag, &layer.transform());
        go->SetTag(tag);
        go->transform().SetLocalPosition({100.0f, 0.0f, 100.0f});
        go->AddComponent<rf::BoxCollider>();
        return go;
    }
    // What the physics world reports when the ball touches the object's collider.
    void Touch(rf::GameObject& other) {
        rf::Collision c;
        c.collider = other.GetComponent<rf::Collider>();
        c.thisCollider = ball->GetComponent<rf::Collider>();
        c.gameObject = &other;
        c.tag = other.tag();
        ball->OnCollisionEnter(c);
    }
    GamePhase Phase() const { return FSMManager::Instance()->CurrentPhase; }

    mc* ball = nullptr;
    Base* base = nullptr;
    rf::Rigidbody* body = nullptr;

private:
    std::filesystem::path m_TempDir;
};

}  // namespace rftest
