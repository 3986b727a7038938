#include "content/RenderDemo.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

namespace {

using L = RenderDemoLayout;

// Turns its object about Y at a steady rate (the whole tower, as the player's drag would).
class DemoSpin : public rf::Component {
public:
    float degreesPerSecond = 30.0f;

protected:
    void Update() override {
        m_Angle += degreesPerSecond * rf::Time::deltaTime();
        transform().SetLocalEulerAngles({0.0f, m_Angle, 0.0f});
    }

private:
    float m_Angle = 0.0f;
};

// Bounces its object above `restY` along a parabola, squashing a little on contact.
class DemoBounce : public rf::Component {
public:
    float restY = 0.0f;
    float height = 2.2f;
    float period = 0.9f;
    // A soft shadow on the ring below, smaller and fainter as the ball rises.
    rf::Ref<rf::GameObject> shadow;

protected:
    void Update() override {
        m_Time += rf::Time::deltaTime();
        const float phase = std::fmod(m_Time / period, 1.0f);
        const float s = 2.0f * phase - 1.0f;
        const glm::vec3 p = transform().localPosition();
        transform().SetLocalPosition({p.x, restY + height * (1.0f - s * s), p.z});
        const float squash = 1.0f - 0.18f * std::exp(-std::pow(s * s - 1.0f, 2.0f) * 400.0f);
        transform().SetLocalScale({1.0f / std::sqrt(squash), squash, 1.0f / std::sqrt(squash)});
        if (rf::GameObject* s = shadow.Get()) {
            const float k = 1.0f - 0.4f * (transform().localPosition().y - restY) / height;
            s->transform().SetLocalScale(glm::vec3(std::max(k, 0.5f)));
        }
    }

private:
    float m_Time = 0.35f;  // start in the air
};

glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

rf::GameObject* MeshObject(rf::Scene& scene, const std::string& name, rf::Transform* parent, rf::MeshPtr mesh,
                           rf::MaterialPtr material) {
    rf::GameObject* go = scene.CreateObject(name, parent);
    go->AddComponent<rf::MeshFilter>(std::move(mesh));
    go->AddComponent<rf::MeshRenderer>(std::move(material));
    return go;
}

// A coin drawn in code: a golden disc with a rim and a shine, transparent outside.
rf::TexturePtr CoinTexture(int size) {
    auto t = std::make_shared<rf::Texture>(size, size, std::vector<uint8_t>{});
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x - c) / c, dy = (y - c) / c, d = std::sqrt(dx * dx + dy * dy);
            const float edge = std::clamp((1.0f - d) * c * 0.7f, 0.0f, 1.0f);
            glm::vec4 col = d > 0.78f ? Rgb(236, 150, 40) : Rgb(255, 200, 70);
            const float shine = std::clamp(1.0f - std::hypot(dx + 0.3f, dy + 0.35f) * 2.2f, 0.0f, 1.0f);
            col = glm::mix(col, Rgb(255, 245, 200), shine * 0.8f);
            col.a = edge;
            t->SetPixel(x, y, col);
        }
    }
    return t;
}

}  // namespace

void BuildRenderDemo(rf::Scene& scene, const RenderDemoOptions& options) {
    const int rings = std::max(options.rings, 1);

    auto platform = rf::Material::Lit("Platform", Rgb(92, 214, 200), Rgb(40, 128, 150), Rgb(210, 255, 246));
    auto danger = rf::Material::Lit("Danger", Rgb(255, 94, 108), Rgb(170, 40, 84), Rgb(255, 214, 190));
    auto column = rf::Material::Lit("Column", Rgb(255, 246, 236), Rgb(196, 178, 214), Rgb(255, 255, 255));
    auto ball = rf::Material::Lit("Ball", Rgb(255, 206, 72), Rgb(240, 118, 60), Rgb(255, 250, 220));
    auto shield = rf::Material::Lit("Shield", Rgb(170, 230, 255, 1.0f), Rgb(120, 170, 255), Rgb(255, 255, 255));
    shield->SetRenderMode(rf::RenderMode::Transparent);
    shield->SetFloat("_Alpha", 0.32f);

    const glm::vec4 skyTop = Rgb(142, 206, 255), skyBottom = Rgb(255, 196, 214);

    rf::GameObject* cam = scene.CreateObject("Main Camera");
    auto* camera = cam->AddComponent<rf::Camera>();
    camera->fieldOfView = 48.0f;
    camera->farClipPlane = 400.0f;
    camera->gradientBackground = true;
    camera->backgroundTop = skyTop;
    camera->backgroundBottom = skyBottom;
    camera->backgroundColor = skyBottom;
    camera->fogColor = glm::mix(skyBottom, skyTop, 0.25f);
    camera->fogStart = 11.0f;
    camera->fogEnd = 30.0f;
    cam->transform().SetPosition({0.0f, 6.4f, -11.0f});
    cam->transform().SetEulerAngles({26.0f, 0.0f, 0.0f});

    // The tower: a column and rings of sectors. A ring is 12 slots of 30 degrees; each slot
    // is a platform, a danger sector or a gap, and runs of one kind make one piece.
    rf::GameObject* tower = scene.CreateObject("Tower");
    tower->AddComponent<DemoSpin>();
    const float height = rings * L::kRingSpacing + 2.0f;
    MeshObject(scene, "Column", &tower->transform(), rf::MeshBuilder::Cylinder(L::kInnerRadius, height, 48), column)
        ->transform()
        .SetLocalPosition({0.0f, -height * 0.5f + 0.5f, 0.0f});
    uint32_t seed = 0x2468ace1u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int r = 0; r < rings; ++r) {
        rf::GameObject* ring = scene.CreateObject("Ring" + std::to_string(r), &tower->transform());
        ring->transform().SetLocalPosition({0.0f, -r * L::kRingSpacing, 0.0f});
        ring->transform().SetLocalEulerAngles({0.0f, static_cast<float>(next() % 12) * 30.0f, 0.0f});
        // Slot kinds: 0 platform, 1 danger, 2 gap. The first ring keeps a platform under the
        // ball's bounce (the slot facing the camera, 180 degrees) for the picture.
        int kinds[12];
        for (int& k : kinds) k = 0;
        const int gapAt = static_cast<int>(next() % 12);
        kinds[gapAt] = kinds[(gapAt + 1) % 12] = 2;
        const int dangers = 1 + static_cast<int>(next() % 2);
        for (int d = 0; d < dangers; ++d) kinds[(gapAt + 4 + d * 3 + static_cast<int>(next() % 2)) % 12] = 1;
        if (r == 0) {
            ring->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            for (int s = 4; s <= 7; ++s) kinds[s] = 0;
        }
        for (int s = 0; s < 12;) {
            int e = s + 1;
            while (e < 12 && kinds[e] == kinds[s]) ++e;
            if (kinds[s] != 2) {
                const float start = s * 30.0f, end = e * 30.0f;
                MeshObject(scene, kinds[s] ? "Danger" : "Piece", &ring->transform(),
                           rf::MeshBuilder::RingSector(L::kInnerRadius, L::kOuterRadius, start, end, L::kThickness),
                           kinds[s] ? danger : platform);
            }
            s = e;
        }
    }

    // The ball bounces on the first ring, on the side that faces the camera; its shield is
    // the transparent object.
    rf::GameObject* ballGo = MeshObject(scene, "Ball", nullptr, rf::MeshBuilder::Sphere(L::kBallRadius, 20, 40), ball);
    ballGo->transform().SetPosition({0.0f, L::kBallRestY, -L::kBallDistance});
    ballGo->AddComponent<DemoBounce>()->restY = L::kBallRestY;
    MeshObject(scene, "Shield", &ballGo->transform(), rf::MeshBuilder::Sphere(L::kBallRadius * 1.7f, 20, 40), shield);
    auto shadowMat = std::make_shared<rf::Material>("BallShadow", rf::ShaderKind::Unlit, rf::RenderMode::Transparent);
    shadowMat->SetColor("_ColorMain", Rgb(30, 60, 110, 0.5f));
    shadowMat->SetTexture("_Texture", rf::Texture::SoftDisc(64, glm::vec4(1.0f)));
    rf::GameObject* shadowGo = MeshObject(scene, "BallShadow", nullptr, rf::MeshBuilder::Quad({1.1f, 1.1f}), shadowMat);
    shadowGo->transform().SetPosition({0.0f, L::kThickness * 0.5f + 0.005f, -L::kBallDistance});
    shadowGo->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    ballGo->GetComponent<DemoBounce>()->shadow = shadowGo;

    // A coin sprite floating at the upper right of the view.
    rf::GameObject* coin = scene.CreateObject("Coin");
    auto* sprite = coin->AddComponent<rf::SpriteRenderer>(rf::Sprite::Create(CoinTexture(128), "coin", 160.0f));
    sprite->SetColor({1.0f, 1.0f, 1.0f, 0.95f});
    coin->transform().SetPosition({1.15f, 4.7f, -4.0f});
    coin->transform().SetEulerAngles({24.0f, 0.0f, 0.0f});

    // Room for the lead's additions: a particle burst on the ball's bounce (a BillboardSource
    // component on the ball) and an animator clip on the coin.
}

void RegisterRenderDemo(rf::Engine& engine, RenderDemoOptions options) {
    engine.scenes().RegisterScene(kRenderDemoScene, [options](rf::Scene& scene) { BuildRenderDemo(scene, options); });
}

}  // namespace content
