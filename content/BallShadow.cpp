#include "content/BallShadow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void BallShadow::Place() {
    auto* renderer = gameObject().GetComponent<rf::MeshRenderer>();
    rf::GameObject* target = ball.Get();
    if (!renderer || !target) return;
    // The ball's object may be scaled; the shadow grows with it.
    const float size = target->transform().localScale().x;
    // From just under the ball, so its own collider is never the surface found.
    const glm::vec3 from = target->transform().position() - glm::vec3(0.0f, ballRadius * size + 0.02f, 0.0f);
    rf::RaycastHit hit;
    const bool found = rf::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, fadeHeight, hit);
    renderer->SetEnabled(found);
    if (!found) return;
    const float k = std::clamp((hit.distance - fullHeight) / std::max(fadeHeight - fullHeight, 0.01f), 0.0f, 1.0f);
    transform().SetPosition(hit.point + glm::vec3(0.0f, 0.03f, 0.0f));
    transform().SetLocalScale(glm::vec3(size * (1.0f - 0.6f * k)));
    if (renderer->sharedMaterial()) renderer->sharedMaterial()->SetFloat("_Alpha", 0.45f * (1.0f - k));
}

}  // namespace content
