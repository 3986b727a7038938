#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RingSectorCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/tower/Base.h"
#include "tests/support/GameFixture.h"

namespace {

// The built tower against the physics world: its ring pieces turn with it, and its gaps let
// a ball through.
class TowerPhysicsTest : public rftest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Start();
        base = Base::Instance();
        rf::Physics::gravity = {0.0f, -140.0f, 0.0f};
    }
    // Local angle of the middle of the widest stretch of the layer's ring left open.
    static float GapCentre(const rf::GameObject& layer) {
        std::vector<std::pair<float, float>> spans;
        for (rf::Transform* child : layer.transform().children()) {
            auto* c = child->gameObject().GetComponent<rf::RingSectorCollider>();
            if (c && !c->isTrigger) spans.push_back({c->startAngle, c->endAngle});
        }
        std::sort(spans.begin(), spans.end());
        float best = 0.0f, centre = 0.0f, cursor = spans.back().second - 360.0f;
        for (auto [a, b] : spans) {
            if (a - cursor > best) {
                best = a - cursor;
                centre = (a + cursor) * 0.5f;
            }
            cursor = std::max(cursor, b);
        }
        return centre;
    }
    // Turns the tower so that the layer's local angle `a` lies under the ball (world −Z).
    void Bring(const rf::GameObject& layer, float a) {
        base->currentAngle = 180.0f - a - layer.transform().localEulerAngles().y;
        Frames(1);
    }
    // Whether a ray straight down at the ball's column hits within `depth` below y.
    static bool SolidBelow(float y, float depth, rf::RaycastHit& hit) {
        return rf::Physics::Raycast({0.0f, y, -3.75f}, {0.0f, -1.0f, 0.0f}, depth, hit);
    }
    rf::GameObject* DropBall(float y) {
        rf::GameObject* ball = rf::GameObject::Create("TestBall");
        ball->transform().SetPosition({0.0f, y, -3.75f});
        ball->AddComponent<rf::SphereCollider>()->radius = 0.5f;
        ball->AddComponent<rf::Rigidbody>();
        return ball;
    }
    Base* base = nullptr;
};

TEST_F(TowerPhysicsTest, SectorCollidersTurnWithTheTower) {
    for (size_t index : {size_t{0}, size_t{1}, size_t{3}}) {
        SCOPED_TRACE(index);
        const rf::GameObject& layer = *base->platforms[index];
        const float y = layer.transform().position().y;
        const float gap = GapCentre(layer);
        rf::RaycastHit hit;
        Bring(layer, gap);
        EXPECT_FALSE(SolidBelow(y + 3.0f, 5.0f, hit)) << "the gap is under the ball";
        Bring(layer, gap + 180.0f);
        ASSERT_TRUE(SolidBelow(y + 3.0f, 5.0f, hit)) << "the ring is under the ball";
        EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
    }
}

TEST_F(TowerPhysicsTest, ABallDroppedOverAGapPassesTheLayer) {
    const rf::GameObject& layer = *base->platforms[1];
    const float y = layer.transform().position().y;
    Bring(layer, GapCentre(layer));
    rf::GameObject* through = DropBall(y + 3.0f);
    Frames(20);
    EXPECT_LT(through->transform().position().y, y - 1.0f) << "fell through the gap";

    rf::Destroy(through);
    Bring(layer, GapCentre(layer) + 180.0f);
    rf::GameObject* blocked = DropBall(y + 3.0f);
    Frames(30);
    EXPECT_NEAR(blocked->transform().position().y, y + 0.5f + 0.5f, 0.05f) << "rests on the ring";
}

}  // namespace
