/*
 * Assembles the ball from child objects and stores pointers to them in the controller's fields,
 * through which the controller can reach them later. Small helpers each build one kind of part,
 * and SetUpBall calls them with the names, colours and sizes. Popups and splashes are kept as
 * templates: closures that dress whatever root object they are given. In the game scene the
 * screens are built first, and PlaceBallHud runs after SetUpBall, because it moves texts found
 * through the controller's fields into those screens.
 */
#include "content/BallContent.h"

#include "content/BallTrail.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PoolManager.h"
#include "game/tower/PieceShape.h"
#include "game/tower/mc.h"

namespace content {

namespace {

using nlohmann::json;

// Each sound gets its own child object and source, so one clip is bound per source: "pass" becomes
// sounds/pass.wav.
rf::AudioSource* AddSound(rf::GameObject& ball, const std::string& name, const std::string& clip) {
    rf::GameObject* go = rf::GameObject::Create(name, &ball.transform());
    auto* source = go->AddComponent<rf::AudioSource>();
    source->SetClip("sounds/" + clip + ".wav");
    return source;
}

// A one-shot burst: `count` particles flung out at once, living about half a second, left
// where they were born when the ball moves on.
rf::ParticleSystem* AddBurst(rf::GameObject& parent, const std::string& name, int count, glm::vec4 colour,
                             float speed = 12.0f) {
    rf::GameObject* go = rf::GameObject::Create(name, &parent.transform());
    auto* ps = go->AddComponent<rf::ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.1f;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, count}};
    ps->startLifetime = {0.3f, 0.6f};
    // Half of `speed` is the lower bound: the default 12 gives 6 to 12, while 18 gives 9 to 18.
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startSize = {0.3f, 0.6f};
    ps->startColor = colour;
    ps->shape = rf::ParticleShape::Sphere;
    ps->radius = 0.5f;
    ps->simulationSpace = rf::SimulationSpace::World;
    // Leaves room for four bursts alive at once: a count of 8 allows 32 particles.
    ps->maxParticles = count * 4;
    return ps;
}

// A looping glow around the ball, shown and hidden by switching its object.
rf::ParticleSystem* AddAura(rf::GameObject& parent, const std::string& name, glm::vec4 colour, bool active) {
    rf::GameObject* go = rf::GameObject::Create(name, &parent.transform());
    auto* ps = go->AddComponent<rf::ParticleSystem>();
    // At 30 a second and at most 0.4 seconds of life, about 12 particles are alive together, well
    // under the cap of 40.
    ps->rateOverTime = 30.0f;
    ps->startLifetime = {0.2f, 0.4f};
    ps->startSpeed = {0.5f, 1.5f};
    ps->startSize = {0.4f, 0.8f};
    ps->startColor = colour;
    ps->shape = rf::ParticleShape::Sphere;
    ps->radius = 0.5f;
    ps->additive = true;
    ps->maxParticles = 40;
    go->SetActive(active);
    return ps;
}

rf::Text* AddText(rf::GameObject& parent, const std::string& name, glm::vec2 at, const std::string& text = "") {
    rf::GameObject* go = rf::GameObject::Create(name, &parent.transform());
    go->AddComponent<rf::RectTransform>()->anchoredPosition = at;
    auto* t = go->AddComponent<rf::Text>();
    t->SetText(text);
    return t;
}

// A popup: a rectangle with the popup animator and its text as first child.
rf::Template PopupTemplate(const std::string& name, float fontSize) {
    // The size is captured by value because the closure is stored in the template and can run
    // after this function has returned.
    return rf::Template{name, [fontSize](rf::GameObject& root) {
                            root.AddComponent<rf::RectTransform>();
                            root.AddComponent<rf::Animator>()->LoadController("animations/popup.controller.json");
                            // One line, centred on the popup, white with a soft shadow like
                            // the HUD, however long the word.
                            rf::Text* t = AddText(root, "Text", {0.0f, 0.0f});
                            t->fontSize = fontSize;
                            t->alignment = rf::TextAnchor::MiddleCenter;
                            t->horizontalOverflow = rf::Text::HorizontalOverflow::Overflow;
                            t->raycastTarget = false;
                            t->shadow.enabled = true;
                            t->shadow.color = {0.25f, 0.1f, 0.2f, 0.35f};
                            // Offset and height scale with the font: size 72 gives a shadow 4.32
                            // down and a rectangle 100.8 high.
                            t->shadow.distance = {0.0f, -0.06f * fontSize};
                            if (auto* rt = t->gameObject().GetComponent<rf::RectTransform>()) {
                                rt->sizeDelta = {600.0f, fontSize * 1.4f};
                            }
                        }};
}

// The renderer is left without a sprite or colour here; whoever takes a splash has to supply them.
rf::Template SplashTemplate() {
    return rf::Template{"Splash", [](rf::GameObject& root) { root.AddComponent<rf::SpriteRenderer>(); }};
}

}  // namespace

// Call once per ball, since components and children are added without looking for existing ones.
// `data` must be a JSON object: a missing key takes the default written here, but value() throws
// if `data` is not an object or a present value has the wrong type.
void SetUpBall(rf::GameObject& ball, mc& controller, rf::GameObject& canvas, const json& data) {
    const float scale = data.value("scale", 1.816f);
    ball.transform().SetLocalScale(glm::vec3(scale));
    auto* body = ball.AddComponent<rf::Rigidbody>();
    // The ball only falls and rises; the tower turns under it.
    body->constraints = rf::RigidbodyConstraints::FreezePositionX | rf::RigidbodyConstraints::FreezePositionZ;
    // The radius is in the ball's local units, before the scale set above. With the defaults, 0.5
    // times 1.816 makes 0.908 in the world, the same product BallShadow uses to start its ray
    // below the ball.
    ball.AddComponent<rf::SphereCollider>()->radius = data.value("radius", 0.5f);

    controller.startDrag = data.value("startDrag", 0.0f);
    controller.finalDrag = data.value("finalDrag", 0.0f);
    controller.boostCounter = data.value("boostCounter", 3);
    controller.m_FeverCount = data.value("feverCount", 3);
    controller.m_SkipDeathCount = data.value("skipDeathCount", 2);
    controller.sessionsCount = data.value("sessionsCount", 0);
    // The visual spins on bounces and plays the splash squash; the scene's look draws the
    // ball's mesh on it (the ball takes that material as its own when it wakes).
    rf::GameObject* visual = rf::GameObject::Create("Visual", &ball.transform());
    PieceShape* look = visual->AddComponent<PieceShape>();
    look->meshKind = "sphere";
    look->colourRole = "ball";
    // Size is a diameter, so it is twice the collider's radius: 0.5 gives 1. Both read the same
    // key and must keep doing so, or the drawn ball and the solid one drift apart.
    look->size = glm::vec3(2.0f * data.value("radius", 0.5f));
    // The animator sits on the child while body and collider stay on the parent, so animating the
    // child's transform does not reshape the collider.
    auto* animator = visual->AddComponent<rf::Animator>();
    animator->LoadController("animations/ball.controller.json");
    controller.anim = animator;

    controller.pass = AddSound(ball, "PassSound", "pass");
    controller.splash = AddSound(ball, "SplashSound", "splash");
    controller.death = AddSound(ball, "DeathSound", "death");
    controller.smash = AddSound(ball, "SmashSound", "smash");
    controller.coin = AddSound(ball, "CoinSound", "coin");

    const glm::vec4 paint{1.0f, 0.4f, 0.6f, 1.0f};
    controller.psSplash = AddBurst(ball, "PsSplash", 8, paint, 6.0f);
    controller.extraSplash = AddBurst(ball, "ExtraSplash", 24, paint);
    controller.extraSplashDeath = AddBurst(ball, "ExtraSplashDeath", 40, {0.9f, 0.1f, 0.1f, 1.0f});
    controller.extraSplashRecord = AddBurst(ball, "ExtraSplashRecord", 60, {1.0f, 0.85f, 0.2f, 1.0f}, 18.0f);
    controller.psGlow = AddAura(ball, "PsGlow", {1.0f, 0.9f, 0.5f, 0.8f}, false);
    controller.psBurn = AddAura(ball, "PsBurn", {1.0f, 0.4f, 0.1f, 0.8f}, false);
    controller.psBurn1 = AddAura(ball, "PsBurn1", {1.0f, 0.7f, 0.1f, 0.8f}, false);
    // Shield and fever are kept as objects, not particle systems, so the address of the aura's
    // owner is stored.
    controller.psShield = &AddAura(ball, "PsShield", {0.3f, 0.6f, 1.0f, 0.8f}, false)->gameObject();
    controller.psFever = &AddAura(ball, "PsFever", {1.0f, 0.2f, 0.9f, 0.8f}, false)->gameObject();
    AddBallTrail(ball);
    // The pickup burst of a passed layer is placed at the layer; its particles live in the
    // world, so the ball moving on does not carry them along.
    controller.psPickup = &AddBurst(ball, "PsPickup", 16, {1.0f, 1.0f, 1.0f, 1.0f})->gameObject();

    // The HUD texts the ball writes.
    rf::GameObject* hud = rf::GameObject::Create("BallHud", &canvas.transform());
    // Anchors in opposite corners tie this rectangle to the whole canvas, so the positions below
    // are relative to the full screen area.
    auto* rect = hud->AddComponent<rf::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    // The positions of the score, currency, level and percentage texts are provisional:
    // PlaceBallHud later reparents and stretches them. The bonus text is not moved there, so its
    // position here is the one it keeps.
    controller.scoreText = AddText(*hud, "ScoreText", {0.0f, 700.0f}, "0");
    controller.currencyText = AddText(*hud, "CurrencyText", {400.0f, 850.0f}, "0");
    rf::Text* bonus = AddText(*hud, "BonusScoreText", {0.0f, 700.0f}, "0");
    bonus->gameObject().SetActive(false);
    controller.bonusScoreText = bonus;
    controller.levelFrom = AddText(*hud, "LevelFrom", {-300.0f, 800.0f});
    controller.levelTo = AddText(*hud, "LevelTo", {300.0f, 800.0f});
    controller.levelText = AddText(*hud, "LevelText", {0.0f, 300.0f});
    controller.restartPercentage = AddText(*hud, "RestartPercentage", {0.0f, 200.0f});
    rf::Text* record = AddText(*hud, "NewRecord", {0.0f, 100.0f});
    record->gameObject().SetActive(false);
    controller.newRecord = record;
    rf::GameObject* best = rf::GameObject::Create("BestUI", &hud->transform());
    best->AddComponent<rf::RectTransform>()->anchoredPosition = {0.0f, 600.0f};
    controller.bestUI = best;
    controller.bgOld = rf::GameObject::Create("BgOld", &hud->transform());
    rf::GameObject* bgNew = rf::GameObject::Create("BgNew", &hud->transform());
    bgNew->SetActive(false);
    controller.bgNew = bgNew;

    rf::GameObject* popups = rf::GameObject::Create("Popups", &canvas.transform());
    popups->AddComponent<rf::RectTransform>();
    // The controller's `canvas` is this child, not the `canvas` parameter, which keeps popups
    // apart from the HUD texts.
    controller.canvas = popups;
    controller.plusTemplate = PopupTemplate("PlusPopup", 72.0f);
    controller.plusAwesomeTemplate = PopupTemplate("PlusAwesomePopup", 56.0f);

    auto* splashes = rf::GameObject::Create("SplashPool", &ball.transform())->AddComponent<PoolGenerator>();
    // The pool entry pairs a name and a count, 24 unless the data says otherwise, with the
    // template that dresses a splash.
    splashes->m_PoolingObjects.push_back({"Splash", data.value("splashPool", 24), SplashTemplate()});
}

}  // namespace content
