// Cost of one physics step: the ball against a 100-layer tower of 8 sectors per layer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RingSectorCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpacing = 4.0f;

struct TowerScene {
    std::unique_ptr<rf::Engine> engine;
    rf::GameObject* tower = nullptr;
    rf::GameObject* ball = nullptr;
    rf::Rigidbody* body = nullptr;
    rf::PhysicsWorld& world() { return engine->physics(); }
};

// 100 layers, 4 units apart, each of 8 sectors of 45 degrees with the one at angle 0
// (under the ball) left out every other layer, so a falling ball meets the layers between.
TowerScene MakeTower() {
    rf::Debug::SetEcho(false);
    TowerScene t;
    t.engine = std::make_unique<rf::Engine>();
    t.engine->scenes().RegisterScene("Bench", [](rf::Scene&) {});
    t.engine->scenes().LoadSceneImmediate("Bench");
    rf::Physics::gravity = {0.0f, -140.0f, 0.0f};
    rf::Scene& scene = t.engine->scenes().activeScene();
    t.tower = scene.CreateObject("Tower");
    for (int layer = 0; layer < 100; ++layer) {
        rf::GameObject* l = scene.CreateObject("Layer", &t.tower->transform());
        l->transform().SetLocalPosition({0.0f, -kSpacing * static_cast<float>(layer), 0.0f});
        for (int s = 0; s < 8; ++s) {
            if (s == 0 && layer % 2 == 0) continue;  // the gap
            rf::GameObject* piece = scene.CreateObject("Sector", &l->transform());
            piece->SetTag(s == 4 ? "Fail" : "Breakable");
            auto* c = piece->AddComponent<rf::RingSectorCollider>();
            c->innerRadius = 1.0f;
            c->outerRadius = 3.0f;
            c->startAngle = 45.0f * static_cast<float>(s) - 22.5f;
            c->endAngle = c->startAngle + 45.0f;
            c->thickness = 1.0f;
        }
    }
    t.ball = scene.CreateObject("Ball");
    t.body = t.ball->AddComponent<rf::Rigidbody>();
    t.body->constraints = rf::RigidbodyConstraints::FreezePositionX | rf::RigidbodyConstraints::FreezePositionZ;
    t.ball->AddComponent<rf::SphereCollider>()->radius = 0.25f;
    return t;
}

void Place(TowerScene& t, float y, float vy) {
    t.ball->transform().SetPosition({0.0f, y, 2.0f});
    t.body->velocity = {0.0f, vy, 0.0f};
}

// Falling freely through the gap of layer 50 and the free space around it.
void BM_PhysicsStepFallingBall(benchmark::State& state) {
    TowerScene t = MakeTower();
    t.world().Step(kDt);
    for (auto _ : state) {
        Place(t, -kSpacing * 50.0f + 1.0f, -30.0f);
        t.world().Step(kDt);
    }
    state.counters["shapeTests"] = t.world().lastStepShapeTests();
}
BENCHMARK(BM_PhysicsStepFallingBall);

// The game's fastest throw (460 units/s, ~7.7 units a step) down the gaps.
void BM_PhysicsStepFastBall(benchmark::State& state) {
    TowerScene t = MakeTower();
    t.world().Step(kDt);
    for (auto _ : state) {
        Place(t, -kSpacing * 50.0f + 1.0f, -460.0f);
        t.world().Step(kDt);
    }
    state.counters["shapeTests"] = t.world().lastStepShapeTests();
}
BENCHMARK(BM_PhysicsStepFastBall);

// Resting on a sector of layer 51: the sweep meets it at once every step.
void BM_PhysicsStepBallInContact(benchmark::State& state) {
    TowerScene t = MakeTower();
    Place(t, -kSpacing * 51.0f + 1.0f, 0.0f);
    for (int i = 0; i < 30; ++i) t.world().Step(kDt);
    for (auto _ : state) t.world().Step(kDt);
    state.counters["shapeTests"] = t.world().lastStepShapeTests();
}
BENCHMARK(BM_PhysicsStepBallInContact);

// The player turning the tower every step: all 800 sector poses are refreshed.
void BM_PhysicsStepTurningTower(benchmark::State& state) {
    TowerScene t = MakeTower();
    Place(t, -kSpacing * 51.0f + 1.0f, 0.0f);
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw += 0.5f;
        t.tower->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        Place(t, -kSpacing * 50.0f + 1.0f, -30.0f);
        t.world().Step(kDt);
    }
}
BENCHMARK(BM_PhysicsStepTurningTower);

}  // namespace
