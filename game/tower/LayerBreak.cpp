/*
 * Takes an object apart as a routine that advances once per frame. It detaches the direct
 * children, moves and spins each one, and finally hides them and the emptied parent. Pieces are
 * held by reference and checked again each frame, since they may be destroyed while the routine
 * waits.
 */
#include "game/tower/LayerBreak.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

rf::Routine destroyLayerRoutine(rf::Ref<rf::GameObject> layer, float gravityY) {
    if (!layer) co_return;
    std::vector<rf::Ref<rf::GameObject>> pieces;
    // An animated layer would pull its pieces back into its pose.
    if (auto* animator = layer->GetComponent<rf::Animator>()) animator->SetEnabled(false);
    {
        // The loop walks a local copy, because detaching a child changes the layer's own list.
        std::vector<rf::Transform*> children = layer->transform().children();
        for (rf::Transform* child : children) {
            rf::GameObject& piece = child->gameObject();
            // A falling piece no longer touches the ball.
            std::vector<rf::Collider*> colliders;
            piece.GetComponents<rf::Collider>(colliders);
            for (rf::Collider* c : colliders) c->SetEnabled(false);
            pieces.emplace_back(&piece);
            child->SetParent(nullptr, true);
        }
    }
    float speed = 0.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        const float dt = rf::Time::deltaTime();
        t += dt;
        // Speed builds up before it is used: with gravity -10 and 0.1 s frames, the first drop is
        // 0.1 and the second 0.2.
        speed += dt * gravityY;
        for (auto& p : pieces) {
            rf::GameObject* go = p.Get();
            if (!go) continue;
            rf::Transform& tr = go->transform();
            // Read afresh each frame, so the spin below also bends the piece's outward path.
            const glm::vec3 fwd = tr.forward();
            tr.SetPosition(tr.position() + glm::vec3(fwd.x * dt * 100.0f, speed * dt, fwd.z * dt * 100.0f));
            tr.Rotate({dt * 45.0f, dt * 90.0f, dt * 20.0f});
        }
        co_await rf::NextFrame{};
    }
    for (auto& p : pieces) {
        if (rf::GameObject* go = p.Get()) go->SetActive(false);
    }
    if (layer) layer->SetActive(false);
}
