// The UI atlas: sprites and glyphs share it, big pictures stay out, and a full atlas starts
// afresh instead of leaving text undrawn for good.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAtlas.h"

using namespace rf;

TEST(UIAtlasTest, SmallSpritesAndGlyphsArePlacedOnceBigPicturesStayOut) {
    Debug::SetEcho(false);
    UIAtlas atlas(256);
    auto small = Texture::Solid(16, 16, glm::vec4(1.0f));
    AtlasUV a, b;
    ASSERT_TRUE(atlas.Sprite(*small, a));
    ASSERT_TRUE(atlas.Sprite(*small, b));
    EXPECT_EQ(a, b) << "placed once";
    EXPECT_NEAR((a.z - a.x) * 256.0f, 16.0f, 1e-3f);
    auto big = Texture::Solid(300, 300, glm::vec4(1.0f));
    EXPECT_FALSE(atlas.Sprite(*big, a));
    const AtlasGlyph& g = atlas.Glyph(*Font::Default(), 24, 'A');
    EXPECT_TRUE(g.visible);
    EXPECT_GT(g.size.x, 5.0f);
    // Pixels are handed to the texture once per frame.
    const uint64_t before = atlas.texture()->version();
    atlas.Commit();
    EXPECT_NE(atlas.texture()->version(), before);
    const uint64_t after = atlas.texture()->version();
    atlas.Commit();
    EXPECT_EQ(atlas.texture()->version(), after);
    Debug::SetEcho(true);
}

TEST(UIAtlasTest, AFullAtlasIsEmptiedAtTheEndOfTheFrameAndFillsAgain) {
    Debug::SetEcho(false);
    UIAtlas atlas(128);
    Font& font = *Font::Default();
    int placed = 0;
    bool full = false;
    for (int size = 20; size < 60 && !full; size += 4)
        for (uint32_t c = 'A'; c <= 'Z' && !full; ++c) {
            if (atlas.Glyph(font, size, c).visible)
                ++placed;
            else
                full = true;
        }
    ASSERT_TRUE(full);
    EXPECT_GT(placed, 5);
    EXPECT_EQ(atlas.generation(), 1u);
    atlas.Commit();
    EXPECT_EQ(atlas.generation(), 2u);
    EXPECT_TRUE(atlas.Glyph(font, 56, 'Z').visible) << "room again after the reset";
    Debug::SetEcho(true);
}
