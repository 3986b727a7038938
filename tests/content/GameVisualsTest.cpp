#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/color_space.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "content/BallShadow.h"
#include "content/GameVisuals.h"
#include "engine/core/Find.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "game/tower/BackgroundManager.h"
#include "game/tower/Base.h"
#include "game/tower/BonusModeManager.h"
#include "game/tower/MainCamera.h"
#include "game/tower/PieceShape.h"
#include "game/tower/colorSchemen.h"
#include "game/tower/mc.h"
#include "tests/support/GameFixture.h"

namespace {

// WCAG relative luminance of an sRGB colour.
float Luminance(glm::vec4 c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float ContrastRatio(glm::vec4 a, glm::vec4 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Hue in degrees and saturation (HSV).
std::pair<float, float> HueSat(glm::vec4 c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    if (d <= 0.0f) return {0.0f, 0.0f};
    float h =
        mx == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : (mx == c.g ? (c.b - c.r) / d + 2.0f : (c.r - c.g) / d + 4.0f);
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    return {h, d / mx};
}
float HueDistance(glm::vec4 a, glm::vec4 b) {
    const float d = std::fabs(HueSat(a).first - HueSat(b).first);
    return std::min(d, 360.0f - d);
}

TEST(ColourDataTest, EverySchemeKeepsDangerReadableAgainstTheLayers) {
    rf::Debug::SetEcho(false);
    rf::EngineOptions options;
    options.assetsDir = RINGFALL_ASSETS_DIR;
    rf::Engine engine(options);
    const content::ColourData data = content::LoadColourData();
    ASSERT_EQ(data.schemes.size(), 9u);
    for (const content::ColourScheme& s : data.schemes) {
        // What the player reads: the lit top faces (main colours) and the shaded sides (mid).
        const float ratio = ContrastRatio(s.platform.main, s.danger.main);
        const float hue = HueDistance(s.platform.main, s.danger.main);
        const bool saturated = HueSat(s.platform.main).second > 0.25f && HueSat(s.danger.main).second > 0.25f;
        EXPECT_TRUE(ratio >= 3.0f || (saturated && hue >= 60.0f))
            << s.name << ": danger/layer contrast " << ratio << ":1, hue apart " << hue;
        EXPECT_TRUE(ContrastRatio(s.platform.mid, s.danger.mid) >= 1.5f ||
                    HueDistance(s.platform.mid, s.danger.mid) >= 60.0f)
            << s.name << " shaded sides";
        // The ball is never mistaken for danger, and coins stand out on the layers.
        EXPECT_TRUE(ContrastRatio(s.ball.main, s.danger.main) >= 3.0f ||
                    HueDistance(s.ball.main, s.danger.main) >= 45.0f)
            << s.name << " ball/danger";
        const glm::vec4 coin = data.roles.at("coin").colours.main;
        EXPECT_TRUE(ContrastRatio(s.platform.main, coin) >= 1.5f || HueDistance(s.platform.main, coin) >= 30.0f)
            << s.name << " coin/layer";
        // The layers never melt into the sky at either end of its gradient.
        for (glm::vec4 sky : {s.background.main, s.background.mid}) {
            EXPECT_TRUE(ContrastRatio(s.platform.main, sky) >= 1.3f || HueDistance(s.platform.main, sky) >= 30.0f)
                << s.name << " layer/sky";
        }
    }
    rf::Debug::SetEcho(true);
}

TEST(ColourDataTest, BrokenColoursAreLoggedAndShowAsMagenta) {
    rf::Debug::SetEcho(false);
    EXPECT_EQ(content::ParseHexColour("#FF8000"), glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(content::ParseHexColour("#00000080").a, 128 / 255.0f);
    EXPECT_EQ(content::ParseHexColour("red"), glm::vec4(1, 0, 1, 1));
    const auto doc = nlohmann::json::parse(R"({"schemes": [{"name": "x", "platform": ["#fff"]}]})");
    const content::ColourData d = content::ParseColourData(doc);
    ASSERT_EQ(d.schemes.size(), 1u);
    EXPECT_EQ(d.schemes[0].platform.main, glm::vec4(1, 0, 1, 1));
    rf::Debug::SetEcho(true);
}

class GameVisualsTest : public rftest::GameFixture {
protected:
    void TearDown() override {
        Base::currentLevel = 0;
        GameFixture::TearDown();
    }
    void StartAt(int level, const std::string& cohort = "GAME_NORMAL") {
        store().SetInt("currentLevel", level);
        Start(cohort);
    }
    // Every mesh renderer under the tower, by colour role of its piece.
    static std::map<std::string, std::vector<rf::MeshRenderer*>> RenderersByRole() {
        std::map<std::string, std::vector<rf::MeshRenderer*>> out;
        for (PieceShape* s : rf::FindObjectsOfType<PieceShape>(true)) {
            if (auto* r = s->gameObject().GetComponent<rf::MeshRenderer>()) out[s->colourRole].push_back(r);
        }
        return out;
    }
};

TEST_F(GameVisualsTest, EveryPieceIsDrawnWithItsRolesSharedMaterialAndOneSchemeChangeRepaintsThemAll) {
    StartAt(0);
    colorSchemen* colors = colorSchemen::Instance();
    ASSERT_NE(colors, nullptr);
    size_t pieces = 0, drawn = 0;
    const rf::Transform* tower = &Base::Instance()->transform();
    for (PieceShape* s : rf::FindObjectsOfType<PieceShape>(true)) {
        if (s->transform().root() != tower) continue;  // the tower's pieces
        ++pieces;
        if (s->gameObject().GetComponent<rf::MeshRenderer>() && s->gameObject().GetComponent<rf::MeshFilter>()->mesh())
            ++drawn;
    }
    EXPECT_GT(pieces, 40u);
    EXPECT_EQ(drawn, pieces);

    auto roles = RenderersByRole();
    ASSERT_FALSE(roles["platform"].empty());
    ASSERT_FALSE(roles["danger"].empty());
    ASSERT_EQ(roles["base"].size(), 1u);
    ASSERT_EQ(roles["goal"].size(), 4u);
    for (auto* r : roles["platform"]) EXPECT_EQ(r->sharedMaterial(), colors->platformRef);
    for (auto* r : roles["danger"]) EXPECT_EQ(r->sharedMaterial(), colors->badassRef);
    EXPECT_EQ(roles["base"][0]->sharedMaterial(), colors->baseCylinderRef);
    // The ball is drawn on its look child, which its animator squashes.
    ASSERT_EQ(roles["ball"].size(), 1u);
    EXPECT_EQ(roles["ball"][0]->transform().parent(), &mc::Instance()->transform());
    EXPECT_EQ(roles["ball"][0]->sharedMaterial(), colors->mcRef);

    colors->SetTowerColors(5);
    for (auto* r : roles["platform"])
        EXPECT_EQ(r->sharedMaterial()->GetColor("_ColorMain"), colors->platform[5]->GetColor("_ColorMain"));
    for (auto* r : roles["danger"])
        EXPECT_EQ(r->sharedMaterial()->GetColor("_MidColor"), colors->badass[5]->GetColor("_MidColor"));

    // Opaque pieces sharing a material batch: the whole tower costs a handful of draws.
    rf::NullGraphicsDevice device;
    rf::RenderPipeline pipeline(device);
    pipeline.Attach(*engine);
    Frames(2);
    EXPECT_GT(pipeline.stats().batchedRenderers, 20);
    EXPECT_LT(pipeline.stats().drawCalls, 40);
}

TEST_F(GameVisualsTest, LevelNineIsPaintedLikeLevelZeroAndTheSkyFollowsTheScheme) {
    StartAt(9);
    Frames(1);
    colorSchemen* colors = colorSchemen::Instance();
    for (const char* p : colorSchemen::kColorProperties) {
        EXPECT_EQ(colors->platformRef->GetColor(p), colors->platform[0]->GetColor(p));
        EXPECT_EQ(colors->mcRef->GetColor(p), colors->mcC[0]->GetColor(p));
    }
    rf::Camera* camera = rf::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The lens rides on the followed rig.
    EXPECT_EQ(camera->transform().parent(), &MainCamera::Instance()->transform());
    EXPECT_TRUE(camera->gradientBackground);
    EXPECT_EQ(camera->backgroundTop, colors->background[0]->GetColor("_ColorMain"));
    EXPECT_EQ(camera->backgroundBottom, colors->background[0]->GetColor("_MidColor"));
    colors->SetBackgroundColor(3);
    Frames(1);
    EXPECT_EQ(camera->backgroundTop, colors->background[3]->GetColor("_ColorMain"));
}

TEST_F(GameVisualsTest, TheNewBackgroundsVariantShowsTheLevelGroupsBackground) {
    StartAt(12, "GAME_NEW_BACKGROUNDS");
    Frames(1);
    BackgroundManager* m = BackgroundManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_Backgrounds.size(), 4u);
    const int expected = (12 / m->m_BackgroundPhaseCount) % 4;
    EXPECT_EQ(m->m_CurrentBackgroundIndex, expected);
    EXPECT_FALSE(m->m_ControlBackground->activeSelf());
    EXPECT_TRUE(m->m_Backgrounds[static_cast<size_t>(expected)]->activeSelf());
    // The sky is that background's, not the scheme's.
    EXPECT_NE(rf::Camera::main()->backgroundTop, colorSchemen::Instance()->backgroundRef->GetColor("_ColorMain"));
}

TEST_F(GameVisualsTest, ABonusRoundShowsTheEventSkyOfTheLevelsScheme) {
    StartAt(7, "OSTREL_FLOW");  // a natural bonus round
    Frames(1);
    const bool bonus = BonusModeManager::IsBonusRound;
    BonusModeManager::IsBonusRound = false;  // static: keep it from the next tests
    ASSERT_TRUE(bonus);
    colorSchemen* colors = colorSchemen::Instance();
    EXPECT_EQ(rf::Camera::main()->backgroundTop, colors->background2[7]->GetColor("_ColorMain"));
    EXPECT_NE(rf::Camera::main()->backgroundTop, colors->backgroundRef->GetColor("_ColorMain"));
}

TEST_F(GameVisualsTest, TheCameraFramesTheBallAndTheLayerBelowIt) {
    StartAt(0);
    // The ball resting on the start layer; the camera follows it down.
    mc::Instance()->transform().SetPosition({0.0f, 1.0f, -3.75f});
    Frames(1);
    rf::Camera* camera = rf::Camera::main();
    ASSERT_NE(camera, nullptr);
    const int w = 540, h = 960;
    const glm::vec3 ball = camera->WorldToScreenPoint(mc::Instance()->transform().position(), w, h);
    EXPECT_GT(ball.z, 0.0f);
    EXPECT_NEAR(ball.x, w / 2.0f, 2.0f);
    EXPECT_GT(ball.y, h * 0.3f);
    EXPECT_LT(ball.y, h * 0.8f);
    // The top of an ordinary bounce (60 up against gravity 140: about 12.9 higher) stays in
    // view, since the camera does not rise for it.
    const glm::vec3 apex = camera->WorldToScreenPoint({0.0f, 1.0f + 60.0f * 60.0f / 280.0f + 1.0f, -3.75f}, w, h);
    EXPECT_LT(apex.y, static_cast<float>(h));
    // The next layer's outer edge is in view, and the start layer's ring fits the width.
    const Base* base = Base::Instance();
    const float nextY = base->platforms[1]->transform().position().y;
    const glm::vec3 below = camera->WorldToScreenPoint({0.0f, nextY, -6.0f}, w, h);
    EXPECT_GT(below.y, 0.0f);
    for (float x : {-6.0f, 6.0f}) {
        const glm::vec3 edge = camera->WorldToScreenPoint({x, 0.0f, 0.0f}, w, h);
        EXPECT_GT(edge.x, 0.0f);
        EXPECT_LT(edge.x, static_cast<float>(w));
    }
    // Looked down on at a clear angle; the ring under the ball spans over half the width and
    // the second layer below still shows at the bottom.
    const glm::vec3 f = camera->transform().forward();
    const float pitch = glm::degrees(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)));
    EXPECT_GT(pitch, 30.0f);
    EXPECT_LT(pitch, 45.0f);
    const float span = camera->WorldToScreenPoint({6.0f, 0.0f, 0.0f}, w, h).x -
                       camera->WorldToScreenPoint({-6.0f, 0.0f, 0.0f}, w, h).x;
    EXPECT_GT(span, 0.5f * static_cast<float>(w));
    const float secondY = base->platforms[2]->transform().position().y;
    EXPECT_GT(camera->WorldToScreenPoint({0.0f, secondY, -6.0f}, w, h).y, 0.0f);
}

TEST_F(GameVisualsTest, TheBallsShadowLiesOnTheSurfaceBelowAndHidesOverNothing) {
    StartAt(0);
    rf::GameObject* shadow = nullptr;
    for (content::BallShadow* s : rf::FindObjectsOfType<content::BallShadow>(true)) shadow = &s->gameObject();
    ASSERT_NE(shadow, nullptr);
    auto* renderer = shadow->GetComponent<rf::MeshRenderer>();
    rf::Transform& ball = mc::Instance()->transform();
    // Over the start layer's solid part (its gap is 100-160 degrees; the ball's side is 180).
    ball.SetPosition({0.0f, 3.0f, -3.75f});
    Frames(1);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_NEAR(shadow->transform().position().y, 0.5f + 0.03f, 0.01f);
    const float nearAlpha = renderer->sharedMaterial()->GetFloat("_Alpha");
    ball.SetPosition({0.0f, 15.0f, -3.75f});
    Frames(1);
    EXPECT_LT(renderer->sharedMaterial()->GetFloat("_Alpha"), nearAlpha);  // fainter from higher up
    ball.SetPosition({40.0f, 3.0f, 0.0f});                                 // nothing below
    Frames(1);
    EXPECT_FALSE(renderer->enabled());
}

}  // namespace
