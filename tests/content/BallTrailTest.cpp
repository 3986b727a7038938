#include <gtest/gtest.h>

#include "content/BallTrail.h"
#include "engine/core/Find.h"
#include "engine/particles/ParticleSystem.h"
#include "game/tower/colorSchemen.h"
#include "tests/support/GameFixture.h"

namespace {

class BallTrailTest : public rftest::GameFixture {};

// The bouncing ball leaves a stream of dots in the scheme's trail colour, and the stream
// follows a colour change.
TEST_F(BallTrailTest, TheTrailStreamsInTheSchemesTrailColour) {
    Start();
    auto trails = rf::FindObjectsOfType<content::BallTrail>();
    ASSERT_EQ(trails.size(), 1u);
    rf::ParticleSystem* ps = trails[0]->particles.Get();
    ASSERT_NE(ps, nullptr);
    Frames(30);
    EXPECT_GT(ps->particleCount(), 10);
    colorSchemen* colours = colorSchemen::Instance();
    ASSERT_TRUE(colours && colours->trailRef);
    EXPECT_EQ(glm::vec3(ps->startColor), glm::vec3(colours->trailRef->GetColor("_ColorMain")));

    colours->trailRef->SetColor("_ColorMain", glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    Frames(1);
    EXPECT_EQ(glm::vec3(ps->startColor), glm::vec3(0.1f, 0.2f, 0.3f));
}

}  // namespace
