/*
 * Builds small scenes of ring sectors, spheres and boxes with the physics fixture, then puts rays,
 * swept spheres and overlap spheres to them. The expected distances follow from the sectors'
 * geometry: one at height y with thickness 1 has its faces at y - 0.5 and y + 0.5. Colliders
 * marked as triggers are found only when the query's last argument is true.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace rf;
using rftest::PhysicsFixture;

namespace {

using PhysicsQueriesTest = PhysicsFixture;

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestSolidBelowTheBall) {
    GameObject* tower = Make("Tower");
    RingSectorCollider* top = MakeSector(-30.0f, 30.0f, 0.0f, "Breakable", &tower->transform());
    MakeSector(-30.0f, 30.0f, -4.0f, "Fail", &tower->transform());
    GameObject* coin = Make("Coin");
    coin->transform().SetPosition({0.0f, 3.0f, kBallRho});
    coin->AddComponent<SphereCollider>()->isTrigger = true;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, kBallRho}, {0.0f, -1.0f, 0.0f}, 100.0f, hit));
    EXPECT_EQ(hit.collider, top);
    // The ray starts at y = 10 and the top face lies at 0.5, so it travels 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 2e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, kBallRho}, {0.0f, -1.0f, 0.0f}, 100.0f, hit, true));
    EXPECT_EQ(hit.collider->gameObject().name(), "Coin");

    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, kBallRho}, {0.0f, -1.0f, 0.0f}, 5.0f, hit));  // too short
    // Turned away, the ray passes the gap and finds nothing.
    tower->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, kBallRho}, {0.0f, -1.0f, 0.0f}, 100.0f, hit));
}

TEST_F(PhysicsQueriesTest, CastsIgnoreWhatTheyStartInAndSphereCastStopsAtRadius) {
    MakeSector(-30.0f, 30.0f, 0.0f, "Breakable");
    MakeSector(-30.0f, 30.0f, -4.0f, "Fail");
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0.0f, 0.0f, kBallRho}, {0.0f, -1.0f, 0.0f}, 100.0f, hit));  // starts inside the top one
    EXPECT_EQ(hit.collider->tag(), "Fail");

    // The direction has length 2, yet the distance is in world units: the sphere's centre stops
    // one radius above the face, 10 - 0.5 - 0.25 = 9.25.
    ASSERT_TRUE(Physics::SphereCast({0.0f, 10.0f, kBallRho}, 0.25f, {0.0f, -2.0f, 0.0f}, 100.0f, hit));
    EXPECT_EQ(hit.collider->tag(), "Breakable");
    EXPECT_NEAR(hit.distance, 9.25f, 2e-3f);
    // A zero direction gives no path to sweep, so the cast reports no hit.
    EXPECT_FALSE(Physics::SphereCast({0.0f, 10.0f, kBallRho}, 0.25f, {0.0f, 0.0f, 0.0f}, 100.0f, hit));
}

TEST_F(PhysicsQueriesTest, OverlapSphereListsTouchedCollidersInCreationOrder) {
    RingSectorCollider* a = MakeSector(-30.0f, 30.0f, 0.0f);
    RingSectorCollider* b = MakeSector(30.0f, 90.0f, 0.0f);
    MakeSector(180.0f, 200.0f, 0.0f);
    GameObject* trigger = Make("Zone");
    trigger->AddComponent<BoxCollider>()->isTrigger = true;
    trigger->transform().SetPosition({0.0f, 0.0f, 2.0f});
    // Angle 30 at radius 2 lies on the edge the two sectors share, so the sphere touches both.
    const glm::vec3 at = 2.0f * glm::vec3(std::sin(glm::radians(30.0f)), 0.0f, std::cos(glm::radians(30.0f)));
    const std::vector<Collider*> solids = Physics::OverlapSphere(at, 0.3f);
    EXPECT_EQ(solids, (std::vector<Collider*>{a, b}));
    EXPECT_EQ(Physics::OverlapSphere({0.0f, 0.0f, 2.0f}, 0.1f, true).size(), 2u);
}

}  // namespace
