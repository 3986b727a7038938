/*
 * Checks textures from pixels to screen use: PNG writing and loading, logged load failures, pixel
 * edits, and the quad and material a sprite renderer derives from its sprite. Pixel (0, 0) is the
 * top-left one and sprite rectangles are measured from the top, whereas texture coordinates on the
 * quad count v from the bottom.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace rf;

namespace {

TEST(TextureTest, APngWrittenAndReadBackKeepsItsPixelsTopRowFirst) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const fs::path path = fs::path(::testing::TempDir()) / ("rf-texture-" + std::to_string(::getpid()) + ".png");
    // 2 x 2: red, green on the top row; blue, half-transparent white below.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    Debug::SetEcho(false);
    ASSERT_TRUE(Screenshot::WritePng(path.string(), 2, 2, rgba));
    const TexturePtr t = Texture::LoadFile(path.string());
    Debug::SetEcho(true);
    fs::remove(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->GetPixel(1, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(t->GetPixel(0, 1), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(t->GetPixel(1, 1).a, 1.0f);  // screenshots are opaque
}

TEST(TextureTest, MissingOrBrokenPicturesAreLoggedAndGiveNone) {
    LogCapture log;
    Debug::SetEcho(false);
    EXPECT_FALSE(Texture::LoadFile("/nonexistent/picture.png"));
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(Texture::LoadMemory(junk, sizeof junk, "junk bytes"));
    Debug::SetEcho(true);
    EXPECT_EQ(log.Count("[Texture:Load]", LogLevel::Error), 2);
}

TEST(TextureTest, EditingPixelsGivesANewVersionAndAWrongSizedBufferIsPadded) {
    // Three bytes are far short of the 4 x 2 x 4 = 32 the size calls for; the buffer is filled up
    // to that.
    Texture t(4, 2, std::vector<uint8_t>(3, 0));
    EXPECT_EQ(t.pixels().size(), 4u * 2 * 4);
    const uint64_t before = t.version();
    t.SetPixel(3, 1, {0, 0, 0, 1});
    EXPECT_NE(t.version(), before);
    EXPECT_EQ(t.GetPixel(9, 9), glm::vec4(0.0f));  // outside reads as transparent
}

class SpriteRendererTest : public rftest::EngineFixture {};

TEST_F(SpriteRendererTest, TheQuadTakesTheSpriteSizeAndItsRectangleMeasuredFromTheTop) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::Solid(200, 100, glm::vec4(1.0f));
    sprite->rect = {0.5f, 0.0f, 0.5f, 0.25f};  // the top-right quarter strip
    sprite->pixelsPerUnit = 50.0f;
    auto* r = Make("s")->AddComponent<SpriteRenderer>(sprite);
    r->SetColor({1, 1, 1, 0.5f});
    // The rectangle covers 100 x 25 pixels, and at 50 pixels per unit that makes 2 x 0.5 units,
    // centred on the origin.
    EXPECT_EQ(r->size(), glm::vec2(2.0f, 0.5f));
    const Mesh* quad = r->renderMesh();
    ASSERT_EQ(quad->vertexCount(), 4u);
    EXPECT_EQ(quad->vertices()[0].position, glm::vec3(-1.0f, -0.25f, 0));
    // The strip ends a quarter down from the top, so its bottom edge is at v = 1 - 0.25 = 0.75.
    EXPECT_EQ(quad->vertices()[0].uv, glm::vec2(0.5f, 0.75f));  // bottom edge of the strip, v up from the bottom
    EXPECT_EQ(quad->vertices()[2].uv, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(r->sharedMaterial()->GetTexture("_Texture"), sprite->texture);
    EXPECT_EQ(r->sharedMaterial()->color().a, 0.5f);
    EXPECT_TRUE(r->sharedMaterial()->IsTransparent());
}

}  // namespace
