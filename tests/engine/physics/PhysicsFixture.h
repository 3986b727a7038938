#pragma once
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RingSectorCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace rftest {

// Writes every physics event its object receives into the journal, as
// "<name>.<Event>:<other tag>".
class EventProbe : public rf::Component {
public:
    EventProbe(Journal& j, std::string name) : m_J(j), m_Name(std::move(name)) {}
    int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
    rf::Collision last;

    void OnCollisionEnter(const rf::Collision& c) override {
        ++enters;
        last = c;
        m_J.Add(m_Name + ".CollisionEnter:" + c.tag);
    }
    void OnCollisionExit(const rf::Collision& c) override {
        ++exits;
        m_J.Add(m_Name + ".CollisionExit:" + c.tag);
    }
    void OnTriggerEnter(rf::Collider& other) override {
        ++triggerEnters;
        m_J.Add(m_Name + ".TriggerEnter:" + other.tag());
    }
    void OnTriggerExit(rf::Collider& other) override {
        ++triggerExits;
        m_J.Add(m_Name + ".TriggerExit:" + other.tag());
    }

private:
    Journal& m_J;
    std::string m_Name;
};

// The game's set-up: a tower axis at the origin, a ball above angle 0 (local +Z) at radius 2.
class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float kBallRadius = 0.25f;
    static constexpr float kBallRho = 2.0f;

    struct Ball {
        rf::GameObject* object;
        rf::Rigidbody* body;
        rf::SphereCollider* sphere;
        EventProbe* probe;
    };

    // A ball that only moves vertically, as the game's does.
    Ball MakeBall(float y, float vy = 0.0f, bool vertical = true) {
        rf::GameObject* go = Make("Ball");
        go->SetTag("Player");
        go->transform().SetPosition({0.0f, y, kBallRho});
        auto* body = go->AddComponent<rf::Rigidbody>();
        body->velocity = {0.0f, vy, 0.0f};
        if (vertical)
            body->constraints = rf::RigidbodyConstraints::FreezePositionX | rf::RigidbodyConstraints::FreezePositionZ;
        auto* sphere = go->AddComponent<rf::SphereCollider>();
        sphere->radius = kBallRadius;
        auto* probe = go->AddComponent<EventProbe>(journal, "ball");
        return {go, body, sphere, probe};
    }

    // A sector piece, 1 unit thick, of a ring from radius 1 to 3, its object at height y.
    rf::RingSectorCollider* MakeSector(float a0, float a1, float y, const std::string& tag = "Breakable",
                                       rf::Transform* parent = nullptr, float thickness = 1.0f) {
        rf::GameObject* go = Make("Sector", parent);
        go->SetTag(tag);
        go->transform().SetLocalPosition({0.0f, y, 0.0f});
        auto* s = go->AddComponent<rf::RingSectorCollider>();
        s->innerRadius = 1.0f;
        s->outerRadius = 3.0f;
        s->startAngle = a0;
        s->endAngle = a1;
        s->thickness = thickness;
        return s;
    }
};

}  // namespace rftest
