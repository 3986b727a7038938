#include <gtest/gtest.h>

#include "content/SplashPictures.h"
#include "engine/render/Texture.h"

namespace {

// Each splat is white paint with a solid middle and clear corners, at the asked size, and
// the pictures differ from one another.
TEST(SplashPicturesTest, SplatsAreWhitePaintWithASolidMiddleAndClearCorners) {
    const auto pictures = content::MakeSplashPictures(3, 2.0f);
    ASSERT_EQ(pictures.size(), 3u);
    for (const auto& p : pictures) {
        ASSERT_TRUE(p && p->texture);
        const rf::Texture& t = *p->texture;
        EXPECT_FLOAT_EQ(static_cast<float>(t.width()) / p->pixelsPerUnit, 2.0f);
        EXPECT_EQ(t.GetPixel(t.width() / 2, t.height() / 2), glm::vec4(1.0f));
        EXPECT_EQ(t.GetPixel(0, 0).a, 0.0f);
        EXPECT_EQ(t.GetPixel(t.width() - 1, t.height() - 1).a, 0.0f);
    }
    EXPECT_NE(pictures[0]->texture->pixels(), pictures[1]->texture->pixels());
}

}  // namespace
