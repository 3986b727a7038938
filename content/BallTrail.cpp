/*
 * Builds a particle stream under the ball, then refreshes its start colour late in every frame
 * from the current scheme's trail material.
 */
#include "content/BallTrail.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/tower/colorSchemen.h"

namespace content {

void BallTrail::LateUpdate() {
    rf::ParticleSystem* ps = particles.Get();
    const colorSchemen* colours = colorSchemen::Instance();
    // If the stream, scheme or material is absent, the last colour stays. Otherwise the material's
    // alpha is replaced by 0.8.
    if (!ps || !colours || !colours->trailRef) return;
    glm::vec4 c = colours->trailRef->GetColor("_ColorMain");
    c.a = 0.8f;
    ps->startColor = c;
}

BallTrail& AddBallTrail(rf::GameObject& ball) {
    rf::GameObject* go = rf::GameObject::Create("Trail", &ball.transform());
    auto* ps = go->AddComponent<rf::ParticleSystem>();
    // At 240 a second and at most 0.3 seconds of life, about 72 dots coexist, below the cap of
    // 128.
    ps->rateOverTime = 240.0f;
    ps->startLifetime = {0.25f, 0.3f};
    ps->startSpeed = 0.0f;
    ps->startSize = {1.0f, 1.1f};
    ps->shape = rf::ParticleShape::Point;
    ps->simulationSpace = rf::SimulationSpace::World;
    ps->sizeOverLifetime = rf::Curve({{0.0f, 1.0f}, {1.0f, 0.1f}});
    ps->colorOverLifetime = rf::Gradient({{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}});
    ps->maxParticles = 128;
    auto* trail = go->AddComponent<BallTrail>();
    trail->particles = ps;
    return *trail;
}

}  // namespace content
