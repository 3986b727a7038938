/*
 * Steps single bodies through a known number of fixed steps and compares velocity and position
 * with values worked out by hand. Most tests take a bare body from Body(), which has gravity off,
 * so that only the effect under test acts on it. The contact tests add sectors, a ball with an
 * event probe, or a kinematic box. Frames(60) stands for one second, as each step lasts kDt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace rf;
using rftest::PhysicsFixture;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Adds the same force every physics step.
class Pusher : public Component {
public:
    Pusher(glm::vec3 f, ForceMode m) : force(f), mode(m) {}
    glm::vec3 force;
    ForceMode mode;

protected:
    // Needs a Rigidbody on the same object, since the result of GetComponent is used unchecked.
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force, mode); }
};

class RigidbodyTest : public PhysicsFixture {
protected:
    // The object gets no collider, so bodies made at the same place in one test cannot push each
    // other.
    Rigidbody* Body(float mass = 1.0f) {
        GameObject* go = Make("Body");
        auto* b = go->AddComponent<Rigidbody>();
        b->mass = mass;
        b->useGravity = false;
        return b;
    }
};

TEST_F(RigidbodyTest, GravityGivesTextbookVelocityAndSemiImplicitPosition) {
    Rigidbody* b = Body();
    b->useGravity = true;
    Frames(60);
    EXPECT_NEAR(b->velocity.y, -9.81f, 1e-4f);
    // Velocity first, then position: y = g dt² n(n+1)/2.
    EXPECT_NEAR(b->position().y, -9.81f * kDt * kDt * 60.0f * 61.0f / 2.0f, 1e-3f);
    EXPECT_EQ(b->velocity.x, 0.0f);
}

TEST_F(RigidbodyTest, GravityIsGlobalAndEachEngineStartsFromTheDefault) {
    // Gravity is global state, so it is set after the fixture has started its engine, which puts
    // the default back. Thirty steps are half a second: -140 * 0.5 = -70.
    Physics::gravity = {0.0f, -140.0f, 0.0f};
    Rigidbody* b = Body();
    b->useGravity = true;
    Frames(30);
    EXPECT_NEAR(b->velocity.y, -70.0f, 1e-3f);

    // The old engine is destroyed before SetUp makes the next one, so that two engines never share
    // the global state.
    engine.reset();
    EngineFixture::SetUp();
    EXPECT_EQ(Physics::gravity, Physics::kDefaultGravity);
}

TEST_F(RigidbodyTest, DragDividesVelocityByOnePlusDragTimesStepEachStep) {
    Rigidbody* b = Body();
    b->velocity = {10.0f, 0.0f, 0.0f};
    b->drag = 2.0f;
    Frames(30);
    // Each step divides the speed by 1 + 2/60, so after 30 steps about 10 / 2.67 = 3.74 is left.
    // The result depends on the step length, unlike a true exponential decay.
    EXPECT_NEAR(b->velocity.x, 10.0f / std::pow(1.0f + 2.0f * kDt, 30.0f), 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesGiveTextbookVelocities) {
    struct Case {
        ForceMode mode;
        bool everyStep;
        float expected;  // velocity after one second with a force of 10 on a mass of 2
    } cases[] = {
        {ForceMode::Force, true, 5.0f},             // a = F/m, for 1 s
        {ForceMode::Acceleration, true, 10.0f},     // a = F, mass ignored
        {ForceMode::Impulse, false, 5.0f},          // Δv = J/m, once
        {ForceMode::VelocityChange, false, 10.0f},  // Δv = F, once
    };
    for (const Case& c : cases) {
        Rigidbody* b = Body(2.0f);
        if (c.everyStep) {
            // Force and Acceleration act over a step's duration, so they must be added anew on
            // every step to build up over the full second.
            b->gameObject().AddComponent<Pusher>(glm::vec3(10.0f, 0.0f, 0.0f), c.mode);
        } else {
            // Impulse and VelocityChange alter the velocity in one go. With gravity and drag out
            // of play it then stays the same for the 60 frames.
            b->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        }
        Frames(60);
        EXPECT_NEAR(b->velocity.x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, KinematicBodyIsNotMovedByGravityOrVelocity) {
    Rigidbody* b = Body();
    b->useGravity = true;
    b->isKinematic = true;
    b->velocity = {0.0f, 3.0f, 0.0f};
    b->gameObject().transform().SetPosition({1.0f, 2.0f, 3.0f});
    Frames(20);
    EXPECT_EQ(b->position(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The velocity is kept rather than cleared, so it is still there when the body stops being
    // kinematic.
    EXPECT_EQ(b->velocity, glm::vec3(0.0f, 3.0f, 0.0f));
}

TEST_F(RigidbodyTest, FreezingTheBallKeepsItsContactWithoutNewEvents) {
    MakeSector(-30.0f, 30.0f, 0.0f);
    Ball ball = MakeBall(1.0f);
    // The ball's underside starts at 0.75 and the sector's top face is at 0.5. Falling 0.25 takes
    // about 0.23 s, or 14 steps, so 30 frames are enough to land.
    Frames(30);
    ASSERT_EQ(ball.probe->enters, 1);
    ball.body->isKinematic = true;  // the skin shop opens
    Frames(10);
    ball.body->isKinematic = false;  // and closes
    Frames(10);
    // Still one enter and no exit: the contact outlives both switches of isKinematic, so listeners
    // don't see a second landing.
    EXPECT_EQ(ball.probe->enters, 1);
    EXPECT_EQ(ball.probe->exits, 0);
}

TEST_F(RigidbodyTest, FrozenAxesNeverMove) {
    Rigidbody* b = Body();
    b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    b->velocity = {5.0f, 1.0f, -5.0f};
    Frames(10);
    EXPECT_EQ(b->position().x, 0.0f);
    EXPECT_EQ(b->position().z, 0.0f);
    // Y is the one free axis: ten steps at 1 unit per second give 10/60, about 0.167.
    EXPECT_NEAR(b->position().y, 10.0f * kDt, 1e-5f);
}

TEST_F(RigidbodyTest, BadMassAndVelocityAreLoggedAndSurvived) {
    LogCapture log;
    Rigidbody* b = Body(0.0f);
    b->AddForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // An impulse shows in the velocity at once, without a step: 4 / 1 = 4.
    EXPECT_EQ(b->velocity.x, 4.0f);  // read as mass 1
    b->velocity = {NAN, 0.0f, 0.0f};
    Frames(1);
    // The whole vector is reset to zero, not just the component that was NaN.
    EXPECT_EQ(b->velocity, glm::vec3(0.0f));
    EXPECT_TRUE(log.Contains("mass of zero or less"));
    EXPECT_TRUE(log.Contains("not a number"));
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, CollidersAttachToTheNearestBodyAbove) {
    Rigidbody* b = Body();
    GameObject* child = Make("Child", &b->transform());
    auto* childSphere = child->AddComponent<SphereCollider>();
    auto* loose = Make("Loose")->AddComponent<BoxCollider>();
    EXPECT_EQ(childSphere->attachedRigidbody(), b);
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
    b->SetEnabled(false);  // a switched-off body leaves its colliders static
    EXPECT_EQ(childSphere->attachedRigidbody(), nullptr);
}

// A kinematic glove punched into the resting ball: the ball, free only vertically, is
// pushed out along the axis it may move on, and told.
TEST_F(RigidbodyTest, KinematicGlovePushesTheBallOutAlongItsFreeAxis) {
    Physics::gravity = glm::vec3(0.0f);
    Ball ball = MakeBall(0.0f);
    GameObject* glove = Make("Glove");
    glove->SetTag("Fail");
    glove->AddComponent<Rigidbody>()->isKinematic = true;
    auto* box = glove->AddComponent<BoxCollider>();
    box->size = {1.0f, 0.4f, 1.0f};
    glove->transform().SetPosition({3.0f, 0.1f, kBallRho});
    Frames(2);
    EXPECT_EQ(ball.probe->enters, 0);
    // The box now spans y from -0.1 to 0.3 and holds the ball's centre at y = 0. With X and Z
    // frozen, the ball can only leave by going down to about -0.35 or up to about 0.55.
    glove->transform().SetPosition({0.2f, 0.1f, kBallRho});  // into the ball
    Frames(1);
    EXPECT_EQ(ball.probe->enters, 1);
    EXPECT_EQ(ball.probe->last.tag, "Fail");
    const glm::vec3 p = ball.object->transform().position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, kBallRho);
    // The centre must end at least one radius from the box, less a small tolerance for the solver.
    EXPECT_GE(box->ClosestPoint(p).distance, kBallRadius - 1e-3f);
}

}  // namespace
