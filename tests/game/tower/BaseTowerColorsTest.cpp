/*
 * Checks how the tower's three material colours fade with the ball's height, and where the
 * platform specular colour comes from. The first test replaces the material and the colour ends by
 * hand and calls `UpdateTowerColors` directly, so it doesn't depend on the scene's own colours.
 * The second leaves the loaded scene as it is and reads the colour through the active scheme.
 */
#include <gtest/gtest.h>

#include "game/tower/Base.h"
#include "game/tower/colorSchemen.h"
#include "tests/support/GameFixture.h"

namespace {

class BaseTowerColorsTest : public rftest::GameFixture {};

TEST_F(BaseTowerColorsTest, TheFadeRunsFromTargetAtTheStartToBaseALevelLengthBelowAndStopsThere) {
    Start();
    Base& base = *Base::Instance();
    base.towerMaterial = rf::Material::Lit("Tower", glm::vec4(1), glm::vec4(1), glm::vec4(1));
    base.startCoordY = 10.0f;
    base.levelLength = 100.0f;
    base.targetTowerColorMain = {1, 0, 0, 1};
    base.baseTowerColorMain = {0, 0, 1, 1};
    base.targetTowerColorMid = {0, 1, 0, 1};
    base.baseTowerColorMid = {0, 0, 0, 1};
    base.targetTowerColorSpec = {1, 1, 1, 1};
    base.baseTowerColorSpec = {0, 0, 0, 1};
    struct Case {
        float ballY, f;
    };
    // The fade is (startCoordY - ballY) / levelLength, held within 0 and 1. At -15 that is 25 /
    // 100 = 0.25, at -400 it would be 4.1 and stays at 1, and at 50, above the start, it stays at
    // 0.
    for (Case c : {Case{10.0f, 0.0f}, {-15.0f, 0.25f}, {-90.0f, 1.0f}, {-400.0f, 1.0f}, {50.0f, 0.0f}}) {
        base.UpdateTowerColors(c.ballY);
        const glm::vec4 main = base.towerMaterial->GetColor("_ColorMain");
        EXPECT_NEAR(main.r, 1.0f - c.f, 1e-5f) << c.ballY;
        EXPECT_NEAR(main.b, c.f, 1e-5f) << c.ballY;
        EXPECT_NEAR(base.towerMaterial->GetColor("_MidColor").g, 1.0f - c.f, 1e-5f) << c.ballY;
        EXPECT_NEAR(base.towerMaterial->GetColor("_SpecColor").r, 1.0f - c.f, 1e-5f) << c.ballY;
    }
    base.levelLength = 0.0f;  // no division by zero: the fade stays at its start
    base.UpdateTowerColors(-50.0f);
    EXPECT_EQ(base.towerMaterial->GetColor("_ColorMain"), base.targetTowerColorMain);
}

TEST_F(BaseTowerColorsTest, TheShippedSceneIsOffAndThePlatformSpecularColourIsTheLayersSchemes) {
    Start();
    Frames(2);
    Base& base = *Base::Instance();
    EXPECT_FALSE(base.isTowerRecoloringAvailable);
    EXPECT_EQ(base.GetPlatformSpecularColor(), colorSchemen::Instance()->platformRef->GetColor("_SpecColor"));
    colorSchemen::Instance()->SetTowerColors(3);
    // Switching the scheme must change the result at once, so the colour can't be a copy kept from
    // the start.
    EXPECT_EQ(base.GetPlatformSpecularColor(), colorSchemen::Instance()->platform[3]->GetColor("_SpecColor"));
}

}  // namespace
