// Geometry of images (fills, nine-slices, masks) and batching through the null device.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/NullGraphicsDevice.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIShapes.h"
#include "tests/engine/ui/UIFixture.h"

using namespace rf;
using rftest::UIFixture;

namespace {
// Covered area and bounds of the triangles in a builder.
struct Coverage {
    float area = 0.0f;
    UIRect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
};
Coverage Measure(const UIMeshBuilder& b) {
    Coverage c;
    const auto& v = b.vertices();
    const auto& idx = b.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec2 p0(v[idx[i]].position), p1(v[idx[i + 1]].position), p2(v[idx[i + 2]].position);
        c.area += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
    for (const Vertex& x : v) {
        c.bounds.min = glm::min(c.bounds.min, glm::vec2(x.position));
        c.bounds.max = glm::max(c.bounds.max, glm::vec2(x.position));
    }
    return c;
}
}  // namespace

class UIRendererTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        pipeline.SetViewport(1080, 1920);
        ui = std::make_unique<UIRenderer>(pipeline);
    }
    void TearDown() override {
        ui.reset();
        UIFixture::TearDown();
    }
    const UIMeshBuilder& Build() {
        ui->Build(1080, 1920);
        return ui->geometry();
    }
    NullGraphicsDevice device;
    RenderPipeline pipeline{device};
    std::unique_ptr<UIRenderer> ui;
};

TEST_F(UIRendererTest, FillsCoverTheirAmountFromTheirOrigin) {
    GameObject* go = Box("Fill", {0, 0}, {400, 200});
    auto* img = go->GetComponent<Image>();
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        UIRect bounds;  // expected, relative to the box's bottom-left
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {M::Horizontal, 0, 0.25f, {{0, 0}, {100, 200}}},
        {M::Horizontal, 1, 0.25f, {{300, 0}, {400, 200}}},
        {M::Vertical, 0, 0.5f, {{0, 0}, {400, 100}}},
        {M::Vertical, 1, 0.5f, {{0, 100}, {400, 200}}},
        // Radial from the top, clockwise: a quarter is the top-right quadrant.
        {M::Radial360, 2, 0.25f, {{200, 100}, {400, 200}}},
        {M::Radial360, 0, 1.0f, {{0, 0}, {400, 200}}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        const Coverage cov = Measure(Build());
        const glm::vec2 o = RT(go).screenRect().min;
        EXPECT_NEAR(cov.area, 400.0f * 200.0f * c.amount, 1.0f) << int(c.method) << " " << c.origin;
        EXPECT_NEAR(cov.bounds.min.x - o.x, c.bounds.min.x, 0.01f) << int(c.method) << " " << c.origin;
        EXPECT_NEAR(cov.bounds.max.x - o.x, c.bounds.max.x, 0.01f) << int(c.method) << " " << c.origin;
        EXPECT_NEAR(cov.bounds.min.y - o.y, c.bounds.min.y, 0.01f) << int(c.method) << " " << c.origin;
        EXPECT_NEAR(cov.bounds.max.y - o.y, c.bounds.max.y, 0.01f) << int(c.method) << " " << c.origin;
    }
    // Radial fills sweep an angle like a clock hand: on a square, 5/8 of a turn reaches a
    // corner and covers 5/8 of it; nothing at all at 0.
    RT(go).sizeDelta = {200.0f, 200.0f};
    img->fillMethod = M::Radial360;
    img->fillAmount = 0.625f;
    EXPECT_NEAR(Measure(Build()).area, 200.0f * 200.0f * 0.625f, 1.0f);
    img->fillClockwise = false;
    EXPECT_NEAR(Measure(Build()).area, 200.0f * 200.0f * 0.625f, 1.0f);
    img->fillAmount = 0.0f;
    EXPECT_TRUE(Build().indices().empty());
}

TEST_F(UIRendererTest, NineSliceCornersKeepTheirSizeAndMasksClipChildren) {
    GameObject* panel = Box("Panel", {0, 0}, {600, 300});
    auto* img = panel->GetComponent<Image>();
    img->sprite = UIShapes::RoundedRect(20);
    img->type = Image::Type::Sliced;
    img->border = glm::vec4(20.0f);
    const UIMeshBuilder& b = Build();
    EXPECT_EQ(b.indices().size(), 9u * 6u);
    // The bottom-left corner quad is 20×20 screen pixels whatever the panel's size.
    const glm::vec2 o = RT(panel).screenRect().min;
    EXPECT_EQ(glm::vec2(b.vertices()[2].position) - o, glm::vec2(20.0f, 20.0f));

    img->type = Image::Type::Simple;
    panel->AddComponent<RectMask>();
    GameObject* wide = Box("Wide", {0, 0}, {1000, 100}, panel);
    (void)wide;
    const Coverage cov = Measure(Build());
    // The panel (not clipped by its own mask) and the child clipped to 600 wide.
    EXPECT_NEAR(cov.area, 600.0f * 300.0f + 600.0f * 100.0f, 1.0f);
    EXPECT_NEAR(cov.bounds.max.x - cov.bounds.min.x, 600.0f, 0.01f);
}

TEST_F(UIRendererTest, AScreenOfWidgetsDrawsInOneBatchAfterTheScene) {
    for (int i = 0; i < 40; ++i) {
        GameObject* row = Box("Row" + std::to_string(i), {0, -900.0f + i * 45.0f}, {900, 40});
        auto* img = row->GetComponent<Image>();
        img->sprite = UIShapes::RoundedRect(12);
        img->type = Image::Type::Sliced;
        img->border = glm::vec4(12.0f);
        GameObject* label = Make("Label", &row->transform());
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->SetText("Row " + std::to_string(i));
    }
    pipeline.Attach(*engine);
    Frames(1);
    const std::vector<DrawCall>& draws = device.draws();
    ASSERT_FALSE(draws.empty());
    // Shapes, plain colours and glyphs all live in the atlas: one draw for all of it.
    EXPECT_EQ(ui->stats().batches, 1);
    EXPECT_TRUE(draws.back().screenSpace);
    EXPECT_FALSE(draws.back().depthWrite);
    EXPECT_EQ(draws.back().blend, BlendMode::Alpha);
    EXPECT_EQ(ui->stats().graphics, 80);

    // A picture too big for the atlas draws from its own texture: one more batch per switch.
    GameObject* photo = Box("Photo", {0, 0}, {300, 300});
    photo->GetComponent<Image>()->sprite = Sprite::Create(Texture::Solid(1024, 1024, glm::vec4(1.0f)));
    Frames(1);
    EXPECT_EQ(ui->stats().batches, 2);
    // An additive flash over a row is a batch of its own, and the rows after it another.
    GameObject* flash = Box("Flash", {0, 0}, {300, 40}, GameObject::Find("Canvas/Row3"));
    flash->GetComponent<Image>()->blend = BlendMode::Additive;
    Frames(1);
    EXPECT_EQ(ui->stats().batches, 4);
    EXPECT_EQ(device.draws()[device.draws().size() - 3].blend, BlendMode::Additive);
    // A hidden group draws nothing.
    canvasObject->AddComponent<CanvasGroup>()->alpha = 0.0f;
    Frames(1);
    EXPECT_EQ(ui->stats().batches, 0);
    pipeline.Detach();
}

TEST_F(UIRendererTest, TextIsRasterisedAtTheDrawnPixelSizeOnEveryScreen) {
    GameObject* go = Box("Label", {0, 0}, {800, 200}, nullptr, false);
    auto* t = go->AddComponent<Text>();
    t->SetText("H");
    t->fontSize = 100.0f;
    auto glyphHeight = [&](int w, int h) {
        ui->Build(w, h);
        const Coverage c = Measure(ui->geometry());
        return c.bounds.max.y - c.bounds.min.y;
    };
    const float full = glyphHeight(1080, 1920);
    const float half = glyphHeight(540, 960);
    // The glyph quad is the rasterised bitmap at scale: half the pixels on half the screen,
    // not the big bitmap shrunk.
    EXPECT_NEAR(half / full, 0.5f, 0.05f);
    EXPECT_GT(full, 60.0f);
}
