/*
 * Checks the transform hierarchy: how world positions follow from local values, what reparenting
 * keeps or refuses, how Euler angles convert, and how children are ordered and found by path. Most
 * results are compared through ExpectVec, since rotations go through floating-point trigonometry
 * and do not come out exact.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

class TransformTest : public rftest::EngineFixture {};

TEST_F(TransformTest, ChildrenFollowTheirParent) {
    GameObject* tower = Make("Tower");
    GameObject* piece = Make("Piece", &tower->transform());
    piece->transform().SetLocalPosition({2, 0, 0});
    tower->transform().SetLocalEulerAngles({0, 90, 0});
    tower->transform().SetLocalPosition({0, -5, 0});
    // A turn of 90 degrees about Y takes the local (2, 0, 0) to (0, 0, -2), and the tower's
    // position then adds -5 in Y.
    ExpectVec(piece->transform().position(), {0, -5, -2});
    tower->transform().SetLocalScale({2, 2, 2});
    // The parent's scale doubles the child's offset from -2 to -4 but leaves the tower's own
    // position alone.
    ExpectVec(piece->transform().position(), {0, -5, -4});
    ExpectVec(piece->transform().lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    a->transform().SetPosition({1, 2, 3});
    b->transform().SetPosition({10, 0, 0});
    b->transform().SetLocalEulerAngles({0, 45, 0});
    // With true the local values are worked out anew so that the world position stays, in spite of
    // b's offset and its 45 degree turn.
    a->transform().SetParent(&b->transform(), true);
    ExpectVec(a->transform().position(), {1, 2, 3});
    a->transform().SetParent(nullptr, false);
    EXPECT_EQ(a->transform().parent(), nullptr);
    LogCapture log;
    b->transform().SetParent(&b->transform());
    GameObject* c = Make("C", &b->transform());
    // c is already a child of b, so this would close a loop. Like parenting b to itself above, it
    // is refused with an error and b stays a root.
    b->transform().SetParent(&c->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_EQ(log.Count("cannot parent", LogLevel::Error), 2);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(80, 10, 350), glm::vec3(0, 0, 0)}) {
        // ExpectVec compares plain numbers, so 270 and 350 have to come back as they are and not
        // as -90 and -10.
        ExpectVec(Transform::QuatToEuler(Transform::EulerToQuat(e)), e);
    }
    // Positive Y turns +Z towards +X.
    ExpectVec(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    GameObject* panel = Make("Panel");
    GameObject* a = Make("A", &panel->transform());
    GameObject* b = Make("B", &panel->transform());
    Make("Title", &b->transform());
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(panel->transform().GetChild(0), &b->transform());
    // Moving B to the front pushes A from index 0 to 1.
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_NE(panel->transform().Find("B/Title"), nullptr);
    // The path is followed step by step from the panel; Title lies under B, so the same name under
    // A finds nothing.
    EXPECT_EQ(panel->transform().Find("A/Title"), nullptr);
}

TEST_F(TransformTest, ChildOfAnInactiveParentIsInactiveInTheHierarchy) {
    GameObject* parent = Make("P");
    GameObject* child = Make("C");
    parent->SetActive(false);
    child->transform().SetParent(&parent->transform());
    EXPECT_TRUE(child->activeSelf());
    // The child keeps its own flag and only its state in the hierarchy changes, so it would come
    // back with its parent.
    EXPECT_FALSE(child->activeInHierarchy());
}

}  // namespace
