#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace rf {

class Rigidbody;
class SphereCollider;
class Transform;

// The rigid-body world of one engine. Colliders and bodies join it while enabled and
// active. Step runs once per fixed step, after FixedUpdate:
//   1. colliders that moved relative to their root object are refiled (a whole tower that
//      turns or moves costs nothing here); shapes are posed only when something comes near;
//   2. dynamic bodies integrate gravity, forces and drag (see Rigidbody);
//   3. each dynamic body, in creation order, is pushed out of shapes that moved into it,
//      then moves with its sphere colliders swept against every shape (continuous: no speed
//      passes through a shape), stopping at the time of impact and sliding on with what is
//      left of its velocity;
//   4. touches are compared with the previous step's and events are delivered, in this
//      order: OnCollisionEnter, OnCollisionExit, OnTriggerEnter, OnTriggerExit; within
//      each kind pairs come in the creation order of their colliders, and each event goes
//      first to the object of the earlier-created collider, then to the other. A pair that
//      stays in touch reports no new enter.
// Events reach the components of a collider's object that are enabled and active at the
// moment of the call (components added during a delivery join from the next event on);
// once a collider is switched off, deactivated or destroyed during delivery, neither its
// object nor the other side hears any more events about it.
// A collider that leaves the world (disabled, deactivated, destroyed) drops its touches
// without exit events. Only spheres on dynamic bodies detect: static, kinematic and
// non-sphere shapes are touched by them, never by each other.
//
// Broad phase: colliders are filed in horizontal slabs of kCellHeight by their box in
// their root object's frame, so a step or query only looks at the slabs its path crosses
// (a tall tower costs what its nearby layers cost, turning or not). A moved transform is
// noticed at once through its version. Shape fields changed on an enabled collider are
// noticed at once when a query or a body comes near its slabs, and otherwise within a few
// steps (kShapeChecksPerStep colliders are looked at in turn each step): reading every
// collider each step would cost more than the rest of the step.
class PhysicsWorld {
public:
    static constexpr float kCellHeight = 2.0f;
    static constexpr int kShapeChecksPerStep = 32;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Registration, called by the components themselves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // The registered body a collider moves with (its object's or the nearest parent's).
    Rigidbody* ResolveAttachment(const Collider& collider);

    // One fixed step of `dt` seconds.
    void Step(float dt);

    // Queries (see Physics).
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, bool includeTriggers);
    void OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, bool includeTriggers);

    size_t colliderCount() const { return m_Count; }
    // Narrow-phase shape tests of the last step (how well the broad phase filters).
    int lastStepShapeTests() const { return m_ShapeTests; }

private:
    // Colliders are filed in the frame of their root object (the topmost ancestor), so
    // turning or moving a whole tower refiles nothing: only its pieces that move on their
    // own are. Colliders on root objects themselves are filed in world space.
    struct Group {
        const Transform* root = nullptr;      // nullptr: world space
        std::vector<std::vector<int>> cells;  // slab key baseKey + i
        int baseKey = 0;
        std::vector<int> large;   // too tall or too far for the slabs: always looked at
        glm::mat4 toLocal{1.0f};  // world to root frame
        uint32_t rootVersion = 0;
        bool toLocalValid = false;
        int members = 0;
    };
    struct Entry {
        Collider* collider = nullptr;
        const Transform* transform = nullptr;  // the collider's, read without touching the collider
        uint32_t version = 0;                  // transform version last seen
        Group* group = nullptr;
        uint32_t chainSum = 0;  // local versions from the collider's transform up to the root
        Bounds local;           // box in the group's frame
        int lo = 0, hi = -1;    // slab keys the entry is filed under
        bool large = false;
        uint32_t stamp = 0;  // query deduplication
        // Where the slot sits in each of its slabs (or in the large list), so that leaving
        // the world is a swap with the last element rather than a search: a scene teardown
        // of a tall tower stays linear.
        std::vector<int> cellPos;
        int largePos = -1;
    };
    struct BodyRecord {
        Rigidbody* body = nullptr;
        std::vector<SphereCollider*> spheres;
    };
    // One touching pair of a step, seen from `a`, the collider of the moving sphere.
    struct Touch {
        uint64_t lowId = 0, highId = 0;  // instance ids of the two colliders, in order
        bool trigger = false;
        Ref<Collider> a, b;
        glm::vec3 point{0.0f}, normalToA{0.0f}, relativeVelocityOfA{0.0f};
    };
    enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

    void File(int slot);
    void Unfile(int slot);
    void Refile(int slot);
    // Finds the entry's root and group, its box in the group's frame, and files it.
    void Place(int slot);
    // Whether nothing between the entry's transform and its root changed since Place.
    bool ChainUnchanged(const Entry& e) const;
    Group* GroupFor(const Transform* root);
    void Leave(Group* group);
    const glm::mat4& ToLocal(Group& g);
    Bounds LocalBox(Entry& e);
    void Query(const Bounds& box, std::vector<int>& out);
    void ResolveAttachments();
    void Integrate(BodyRecord& record, float dt);
    void Move(BodyRecord& record, float dt);
    void Detect(BodyRecord& record, const std::vector<std::pair<glm::vec3, glm::vec3>>& paths,
                const glm::vec3& finalPosition);
    void SyncAll();
    void Record(Collider& a, Collider& b, bool trigger, const glm::vec3& point, const glm::vec3& normalToA,
                const glm::vec3& relativeVelocityOfA);
    void Deliver(EventKind kind, const Touch& touch);
    void DeliverTo(EventKind kind, Collider& receiver, Collider& other, const Touch& touch, bool receiverIsA);

    std::vector<Entry> m_Entries;
    std::vector<int> m_FreeSlots;
    size_t m_Count = 0;
    std::vector<std::unique_ptr<Group>> m_Groups;  // the world-space group first
    uint32_t m_Stamp = 0;
    size_t m_ShapeCursor = 0;  // round-robin check of shape fields
    std::vector<int> m_PendingRefile;

    std::vector<BodyRecord> m_Bodies;
    bool m_AttachmentsDirty = true;

    std::vector<Touch> m_Touches, m_Previous;
    std::vector<int> m_Scratch;
    int m_ShapeTests = 0;
    bool m_Stepping = false;
};

}  // namespace rf
