#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace rf;
using rftest::PhysicsFixture;

namespace {

using RingSectorColliderTest = PhysicsFixture;

// Angle a is the direction (sin a, 0, cos a): 0 is +Z, 90 is +X, the way a yaw turns +Z.
TEST_F(RingSectorColliderTest, ClosestPointFollowsTheAngleConvention) {
    RingSectorCollider* s = MakeSector(80.0f, 100.0f, 0.0f);  // around +X, radii 1..3, 1 thick
    s->SyncPose();
    struct Case {
        glm::vec3 p;
        float distance;
        glm::vec3 normal;
    } cases[] = {
        {{2.0f, 2.0f, 0.0f}, 1.5f, {0, 1, 0}},    // above the top face
        {{2.0f, -1.0f, 0.0f}, 0.5f, {0, -1, 0}},  // below the bottom face
        {{5.0f, 0.0f, 0.0f}, 2.0f, {1, 0, 0}},    // beyond the outer curved face
        {{0.5f, 0.0f, 0.0f}, 0.5f, {-1, 0, 0}},   // in the hole, facing the inner face
        {{2.0f, 0.4f, 0.0f}, -0.1f, {0, 1, 0}},   // inside, nearest the top
        {{2.0f, 0.0f, 0.1f}, -1.0f, {0, 0, 0}},   // inside, nearest a side
        {{0.0f, 0.0f, 2.0f}, 0.0f, {0, 0, 0}},    // at angle 0: outside, off to the side
        {{-2.0f, 0.0f, 0.0f}, 0.0f, {0, 0, 0}},   // opposite side of the axis
    };
    for (const Case& c : cases) {
        const Collider::Sample got = s->ClosestPoint(c.p);
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << "," << c.p.z);
        if (c.normal != glm::vec3(0.0f)) {
            EXPECT_NEAR(got.distance, c.distance, 1e-5f);
            EXPECT_LT(glm::length(got.normal - c.normal), 1e-5f);
        } else if (c.distance < 0.0f) {
            EXPECT_LT(got.distance, 0.0f);
        } else {
            // Outside the wedge: the exact distance to the nearest side face.
            const float a = glm::radians(c.p.z > 0.0f ? 80.0f : 100.0f);
            const glm::vec3 u(std::sin(a), 0.0f, std::cos(a));
            const float along = std::clamp(glm::dot(c.p, u), 1.0f, 3.0f);
            EXPECT_NEAR(got.distance, glm::length(c.p - u * along), 1e-5f);
            EXPECT_GT(got.distance, 0.5f);
        }
    }
}

TEST_F(RingSectorColliderTest, BoundsCoverTheArcAndFollowTheParent) {
    GameObject* tower = Make("Tower");
    RingSectorCollider* s = MakeSector(-45.0f, 45.0f, 0.0f, "Breakable", &tower->transform());
    Bounds b = s->bounds();
    // The arc crosses +Z at the outer radius; the corners at ±45 set the width.
    EXPECT_NEAR(b.max.z, 3.0f, 1e-5f);
    EXPECT_NEAR(b.min.z, std::cos(glm::radians(45.0f)) * 1.0f, 1e-5f);
    EXPECT_NEAR(b.max.x, 3.0f * std::sin(glm::radians(45.0f)), 1e-5f);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-6f);

    tower->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});  // now around +X
    b = s->bounds();
    EXPECT_NEAR(b.max.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 3.0f * std::sin(glm::radians(45.0f)), 1e-4f);
    EXPECT_EQ(s->ClosestPoint({2.0f, 0.0f, 0.0f}).distance < 0.0f, true);

    // Shape fields changed at run time are picked up.
    s->outerRadius = 5.0f;
    EXPECT_NEAR(s->bounds().max.x, 5.0f, 1e-4f);
}

TEST_F(RingSectorColliderTest, WholeRingAndWideSectors) {
    RingSectorCollider* ring = MakeSector(0.0f, 360.0f, 0.0f);
    RingSectorCollider* wide = MakeSector(90.0f, 360.0f, 5.0f);  // everything but the +Z..+X quarter
    ring->SyncPose();
    wide->SyncPose();
    for (float a = 15.0f; a < 360.0f; a += 30.0f) {
        const glm::vec3 u(std::sin(glm::radians(a)), 0.0f, std::cos(glm::radians(a)));
        EXPECT_LT(ring->ClosestPoint(u * 2.0f).distance, 0.0f) << a;
        const bool inWide = a >= 90.0f;
        EXPECT_EQ(wide->ClosestPoint(u * 2.0f + glm::vec3(0, 5, 0)).distance < 0.0f, inWide) << a;
    }
}

}  // namespace
