/*
 * Checks which collision and trigger events reach components, how often and in what order. Tests
 * send a ball into sectors, items or trigger balls, step the engine with Frames, then read the
 * probes' counters and the fixture's shared journal. Within a step contacts are delivered before
 * triggers, and in each pair the side created earlier hears first, so the order in which a test
 * builds its objects matters. Later tests change the scene from inside a handler, through
 * Reaction.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace rf;
using rftest::EventProbe;
using rftest::Journal;
using rftest::PhysicsFixture;

namespace {

class CollisionEventsTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Assigned after the base SetUp so that this value wins over whatever gravity that one
        // leaves.
        Physics::gravity = {0.0f, -140.0f, 0.0f};
    }
    // A static trigger ball of `radius` at height y above the ball's column.
    SphereCollider* MakePickup(const std::string& tag, float y, float radius = 0.3f) {
        GameObject* go = Make("Pickup " + tag);
        go->SetTag(tag);
        go->transform().SetPosition({0.0f, y, kBallRho});
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = true;
        return s;
    }
};

TEST_F(CollisionEventsTest, ContactEntersOncePerTouchAndCarriesBothSides) {
    RingSectorCollider* sector = MakeSector(-30.0f, 30.0f, 0.0f, "sticky");
    auto* sectorProbe = sector->gameObject().AddComponent<EventProbe>(journal, "sector");
    Ball ball = MakeBall(2.0f);

    Frames(60);  // lands, then rests on the top face
    EXPECT_EQ(ball.probe->enters, 1);
    EXPECT_EQ(ball.probe->exits, 0);
    EXPECT_EQ(sectorProbe->enters, 1);
    const Collision& seen = ball.probe->last;
    EXPECT_EQ(seen.tag, "sticky");
    EXPECT_EQ(seen.collider, sector);
    EXPECT_EQ(seen.thisCollider, ball.sphere);
    EXPECT_EQ(seen.gameObject, &sector->gameObject());
    EXPECT_EQ(seen.transform, &sector->transform());
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_LT(seen.relativeVelocity.y, -10.0f);  // it was falling onto the sector
    const Collision& felt = sectorProbe->last;
    EXPECT_EQ(felt.tag, "Player");
    EXPECT_EQ(felt.rigidbody, ball.body);
    // Each side's normal points towards itself, so the sector's points down while the ball's
    // points up; the relative velocity flips sign in the same way.
    EXPECT_NEAR(felt.normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(felt.relativeVelocity, -seen.relativeVelocity);

    // Up and back down takes 2 × 20 / 140 = 0.29 s, about 17 frames: after 3 the ball is clear of
    // the sector, and 60 more leave time to land again.
    ball.body->velocity = {0.0f, 20.0f, 0.0f};  // the game's bounce
    Frames(3);
    EXPECT_EQ(ball.probe->exits, 1);
    EXPECT_EQ(sectorProbe->exits, 1);
    Frames(60);  // falls back: a new touch
    EXPECT_EQ(ball.probe->enters, 2);
    EXPECT_EQ(sectorProbe->enters, 2);
}

TEST_F(CollisionEventsTest, FastBallReportsEveryPickupOnItsWayInCreationOrderThenTheContact) {
    const char* tags[] = {"shield", "fever", "Boost", "Coin", "key"};
    std::vector<EventProbe*> pickups;
    for (int i = 0; i < 5; ++i) {
        SphereCollider* p = MakePickup(tags[i], 6.0f - static_cast<float>(i));
        pickups.push_back(p->gameObject().AddComponent<EventProbe>(journal, tags[i]));
    }
    MakeSector(-30.0f, 30.0f, 0.0f, "Finish");
    // At 460 units per second a 1/60 s step covers about 7.7 units, more than the 6.25 from y = 7
    // down to rest at 0.75. The pickups, at heights 6 to 2, all lie in between.
    Ball ball = MakeBall(7.0f, -460.0f);
    Frames(1);  // one step crosses all five pickups and lands
    // The contact leads although the ball reaches it last. The pickups were created from the top
    // down, so creation order and order along the path are the same here.
    const std::vector<std::string> expected = {
        "ball.CollisionEnter:Finish",
        // Each pair tells the earlier-created side first: here the pickups.
        "shield.TriggerEnter:Player",
        "ball.TriggerEnter:shield",
        "fever.TriggerEnter:Player",
        "ball.TriggerEnter:fever",
        "Boost.TriggerEnter:Player",
        "ball.TriggerEnter:Boost",
        "Coin.TriggerEnter:Player",
        "ball.TriggerEnter:Coin",
        "key.TriggerEnter:Player",
        "ball.TriggerEnter:key",
    };
    EXPECT_EQ(journal.lines, expected);
    EXPECT_NEAR(ball.object->transform().position().y, 0.5f + kBallRadius, 2e-3f);  // triggers never block

    // The lowest pickup reaches down to 1.7 and the resting ball up to 1.0, so every overlap has
    // ended.
    Frames(30);
    EXPECT_EQ(ball.probe->triggerEnters, 5);
    EXPECT_EQ(ball.probe->triggerExits, 5);
    EXPECT_EQ(ball.probe->enters, 1);
    for (EventProbe* p : pickups) EXPECT_EQ(p->triggerExits, 1);
}

TEST_F(CollisionEventsTest, ResidentInsideATriggerEntersOnce) {
    MakePickup("shield", 0.0f, 2.0f);
    Ball ball = MakeBall(0.0f);
    // Under gravity the ball would drop out of the trigger within the 30 frames and add an exit.
    ball.body->useGravity = false;
    Frames(30);
    EXPECT_EQ(ball.probe->triggerEnters, 1);
    ball.object->transform().SetPosition({0.0f, 10.0f, kBallRho});
    Frames(1);
    EXPECT_EQ(ball.probe->triggerExits, 1);
}

TEST_F(CollisionEventsTest, SwitchedOffCollidersNeitherBlockNorReport) {
    RingSectorCollider* sector = MakeSector(-30.0f, 30.0f, 0.0f);
    SphereCollider* coin = MakePickup("Coin", 3.0f);
    sector->SetEnabled(false);
    coin->SetEnabled(false);
    Ball ball = MakeBall(5.0f);
    Frames(30);
    EXPECT_LT(ball.object->transform().position().y, -5.0f);
    EXPECT_TRUE(journal.lines.empty());

    sector->SetEnabled(true);
    ball.object->transform().SetPosition({0.0f, 5.0f, kBallRho});
    ball.body->velocity = glm::vec3(0.0f);
    Frames(30);
    EXPECT_EQ(ball.probe->enters, 1);
    EXPECT_NEAR(ball.object->transform().position().y, 0.5f + kBallRadius, 2e-3f);
}

// An item with a solid and a trigger collider, like the game's pickups on a layer: both
// events arrive in one step, contact first, so a flag lets it report once.
class ItemView : public Component {
public:
    explicit ItemView(Journal& j) : m_J(j) {}
    int reports = 0;
    void OnCollisionEnter(const Collision&) override { Hit("contact"); }
    void OnTriggerEnter(Collider&) override { Hit("trigger"); }

private:
    void Hit(const std::string& how) {
        // Logged before the flag test, so the journal shows both deliveries while reports stays at
        // one.
        m_J.Add("item." + how);
        if (m_Reported) return;
        m_Reported = true;
        ++reports;
    }
    Journal& m_J;
    bool m_Reported = false;
};

TEST_F(CollisionEventsTest, ItemTouchedByContactAndTriggerInOneStepGetsBothInOrder) {
    // Created before the item, so the ball is told first in both pairs, the reverse of the pickup
    // test above.
    MakeBall(5.0f, -460.0f);
    GameObject* item = Make("Item");
    item->SetTag("Coin");
    item->transform().SetPosition({0.0f, 0.0f, kBallRho});
    item->AddComponent<BoxCollider>();
    auto* volume = item->AddComponent<SphereCollider>();
    volume->radius = 1.5f;
    volume->isTrigger = true;
    auto* view = item->AddComponent<ItemView>(journal);

    Frames(1);
    const std::vector<std::string> expected = {"ball.CollisionEnter:Coin", "item.contact", "ball.TriggerEnter:Coin",
                                               "item.trigger"};
    EXPECT_EQ(journal.lines, expected);
    EXPECT_EQ(view->reports, 1);
}

// Reacts to the first contact the way game code does: hides, destroys or rebuilds things.
class Reaction : public Component {
public:
    std::function<void(const Collision&)> onEnter;
    void OnCollisionEnter(const Collision& c) override {
        // Calling an empty std::function throws, so without a callback this does nothing. The
        // callback runs on each contact; work meant to happen once needs its own guard.
        if (onEnter) onEnter(c);
    }
};

TEST_F(CollisionEventsTest, ObjectsHiddenOrDestroyedDuringDeliveryGetNothingMore) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        // The second round needs a fresh world, and a cleared journal so that earlier lines cannot
        // match. Only the base SetUp is called, so the stronger gravity has to be set again.
        engine.reset();
        PhysicsFixture::SetUp();
        journal.lines.clear();
        Physics::gravity = {0.0f, -140.0f, 0.0f};
        // Created first so that its handlers run before those of the sector and the pickup, which
        // are then hidden or destroyed while their own events are still due.
        Ball ball = MakeBall(5.0f, -460.0f);
        RingSectorCollider* sector = MakeSector(-30.0f, 30.0f, 0.0f);
        sector->gameObject().AddComponent<EventProbe>(journal, "sector");
        SphereCollider* pickup = MakePickup("Coin", 0.0f, 1.5f);  // crossed in the landing step
        pickup->gameObject().AddComponent<EventProbe>(journal, "pickup");
        auto* reaction = ball.object->AddComponent<Reaction>();
        reaction->onEnter = [&](const Collision& c) {
            GameObject* go = c.gameObject;
            if (destroy) {
                Destroy(go);
                Destroy(&pickup->gameObject());
            } else {
                go->SetActive(false);
                pickup->gameObject().SetActive(false);
            }
        };
        Frames(20);
        // The ball heard the contact; nobody hears about the hidden or dying objects again.
        EXPECT_TRUE(journal.Has("ball.CollisionEnter:Breakable"));
        EXPECT_FALSE(journal.Has("sector.CollisionEnter:Player"));
        EXPECT_FALSE(journal.Has("ball.TriggerEnter:Coin"));
        EXPECT_FALSE(journal.Has("pickup.TriggerEnter:Player"));
        EXPECT_EQ(ball.probe->exits, 0);  // pairs of colliders that left end silently
    }
}

TEST_F(CollisionEventsTest, ComponentsAddedOrRemovedOrThrowingDuringDeliveryAreSafe) {
    LogCapture log;
    Ball ball = MakeBall(3.0f);
    MakeSector(-30.0f, 30.0f, 0.0f);
    // The reaction runs before `victim` and `tail` (added after it): it destroys the
    // victim, adds a new probe and throws.
    auto* reaction = ball.object->AddComponent<Reaction>();
    // A Ref turns false once its object is destroyed, so the callback and the check below can test
    // it; a raw pointer would dangle.
    Ref<EventProbe> victim = ball.object->AddComponent<EventProbe>(journal, "victim");
    EventProbe* tail = ball.object->AddComponent<EventProbe>(journal, "tail");
    EventProbe* late = nullptr;
    reaction->onEnter = [&](const Collision&) {
        if (victim) Destroy(victim.Get());
        if (!late) late = ball.object->AddComponent<EventProbe>(journal, "late");
        // Thrown last, so the removal and the addition have already happened when delivery goes on
        // to tail.
        throw std::runtime_error("boom");
    };
    Frames(20);
    EXPECT_TRUE(log.Contains("[Physics:OnCollisionEnter] Ball: boom"));
    EXPECT_EQ(tail->enters, 1);  // a throwing handler does not stop the others
    EXPECT_FALSE(journal.Has("victim.CollisionEnter:Breakable"));
    EXPECT_FALSE(victim);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->enters, 0);  // joined after this delivery started
    EXPECT_FALSE(journal.Has("late.CollisionEnter:Breakable"));

    // The second touch makes the reaction throw again, yet late, now present when delivery starts,
    // still hears it.
    ball.body->velocity = {0.0f, 20.0f, 0.0f};
    Frames(30);
    EXPECT_EQ(late->enters, 1);
}

}  // namespace
