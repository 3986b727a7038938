/*
 * Moves rigid bodies through the registered colliders and answers casts and overlap queries.
 * Colliders are filed by height in slabs, one set per topmost ancestor and in its frame, so
 * turning a whole hierarchy leaves the filing valid. Step brings the filing up to date, resolves
 * which body owns which collider, then integrates and moves one body at a time while collecting
 * touches. Comparing these with the last step's touches gives the enter and exit events, which are
 * delivered after all motion is done. Query does the broad search, and Sweep or ClosestSynced
 * makes the exact test.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace rf {

namespace {

constexpr float kTolerance = 1e-3f;  // a sweep stops this close to a surface
constexpr float kSkinWalk = 0.01f;   // step along a surface the sphere grazes or leaves
constexpr int kMaxIterations = 512;
constexpr int kMaxSlides = 4;     // impacts resolved per body and step
constexpr int kMaxCellSpan = 64;  // taller colliders go to the always-checked list
constexpr int kMaxCells = 1 << 16;

enum class SweepMode {
    Block,    // solid contact: the first point in reach while moving into the surface
    Overlap,  // trigger: the first point in reach, whatever the direction
    Cast,     // query: like Block, but shapes overlapped at the start are ignored
};

struct SweepHit {
    float t = 0.0f;
    Collider::Sample sample;
    float gap = 0.0f;  // distance between the sphere and the surface there (negative: overlap)
};

// Conservative advancement: the distance to a shape changes by at most the distance moved,
// so stepping by the current gap never steps past the first point of contact, whatever the
// speed. Exact for every shape whose ClosestPoint is exact outside it.
bool Sweep(const Collider& c, const glm::vec3& c0, const glm::vec3& d, float r, SweepMode mode, SweepHit& out) {
    // A gap above the tolerance is crossed in one go: with d 10 units long and a gap of 4, t grows
    // by 0.4. When the sphere is closer than that but the contact does not count as a hit, it
    // walks on in steps of 0.01 units. A sweep that uses up kMaxIterations reports no hit.
    const float len = glm::length(d);
    float t = 0.0f;
    for (int i = 0; i < kMaxIterations; ++i) {
        const Collider::Sample s = c.ClosestSynced(c0 + d * t);
        const float gap = s.distance - r;
        if (gap <= kTolerance) {
            bool hit = true;
            if (mode == SweepMode::Cast) {
                // Only the first sample can show an overlap at the start. Such a shape is dropped
                // for the whole cast, even if the path would leave it and enter it again.
                if (i == 0 && gap < 0.0f) return false;
                hit = gap < 0.0f || glm::dot(d, s.normal) < 0.0f;
            } else if (mode == SweepMode::Block) {
                // The limit scales with the length of d. Rounding left over after a slide removed
                // the inward velocity then does not count as moving in, which would stop the
                // sphere on a surface it slides along.
                hit = gap < 0.0f || glm::dot(d, s.normal) < -1e-6f * len;
            }
            if (hit) {
                out = {t, s, gap};
                return true;
            }
            // Without movement t cannot advance, so there is nothing further to find; the check
            // also keeps the division below from blowing up.
            if (len <= 1e-9f) return false;
            t += kSkinWalk / len;
        } else {
            if (len <= 1e-9f) return false;
            t += gap / len;
        }
        if (t > 1.0f) return false;
    }
    return false;
}

// Zeroes the world axes a body is frozen on. Velocities need it again after each impact, because
// taking out the part along a slanted normal can put speed back on a frozen axis.
glm::vec3 Free(glm::vec3 v, RigidbodyConstraints k) {
    if (HasFlag(k, RigidbodyConstraints::FreezePositionX)) v.x = 0.0f;
    if (HasFlag(k, RigidbodyConstraints::FreezePositionY)) v.y = 0.0f;
    if (HasFlag(k, RigidbodyConstraints::FreezePositionZ)) v.z = 0.0f;
    return v;
}

// The path is straight, so a box around the spheres at both ends also holds every position between
// them.
Bounds PathBox(const glm::vec3& c0, const glm::vec3& d, float r) {
    Bounds b = Bounds::OfSphere(c0, r);
    b.Encapsulate(Bounds::OfSphere(c0 + d, r));
    return b;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Distance the sphere must move along `dir` to stop overlapping `c` (infinity if it does not
// get out within a few steps).
float MarchOut(const Collider& c, glm::vec3 p, float r, const glm::vec3& dir) {
    float moved = 0.0f;
    for (int i = 0; i < 32; ++i) {
        const float gap = c.ClosestSynced(p).distance - r;
        if (gap >= 0.0f) return moved;
        // The extra half tolerance carries the sphere just past the surface, so rounding does not
        // leave it inside: a gap of -0.2 gives a step of 0.2005. When dir leaves the shape at a
        // slant one step is too short, and the loop repeats with what is left.
        const float step = -gap + kTolerance * 0.5f;
        p += dir * step;
        moved += step;
    }
    return std::numeric_limits<float>::infinity();
}

// The smallest push, along the axes the body may move on, that frees the sphere.
glm::vec3 Depenetrate(const Collider& c, const glm::vec3& p, float r, const glm::vec3& normal, RigidbodyConstraints k) {
    // Room for the normal plus both directions of the three axes.
    glm::vec3 candidates[7];
    int count = 0;
    const glm::vec3 nf = Free(normal, k);
    // A normal that points almost wholly along frozen axes is left out, because its small free
    // part, once normalised, would hardly lead out of the shape.
    if (glm::length(nf) > 0.2f) candidates[count++] = glm::normalize(nf);
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 e(0.0f);
        e[axis] = 1.0f;
        if (Free(e, k) == glm::vec3(0.0f)) continue;
        candidates[count++] = e;
        candidates[count++] = -e;
    }
    // Directions that do not get out count as infinity and cannot win. With no way out, or with
    // all axes frozen, the push stays zero and the sphere remains where it is.
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 push(0.0f);
    for (int i = 0; i < count; ++i) {
        const float dist = MarchOut(c, p, r, candidates[i]);
        // The normal's own direction wins ties: it is the natural way out.
        if (dist < best - 1e-5f) best = dist, push = candidates[i] * dist;
    }
    return push;
}

// Destroy was called on the collider, its object or an ancestor (destruction itself waits
// for the end of the frame).
bool Dying(const Collider& c) {
    if (c.IsDestroying()) return true;
    for (const Transform* t = &c.gameObject().transform(); t; t = t->parent()) {
        if (t->gameObject().IsDestroying()) return true;
    }
    return false;
}

// Runs one component's hook and turns an exception into a log line, so the remaining components
// and events of the step are still delivered.
template <class Fn>
void Guarded(const char* hook, Component& c, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Physics:") + hook + "] " + c.gameObject().name() + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("[Physics:") + hook + "] " + c.gameObject().name() + ": unknown exception");
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    Physics::gravity = Physics::kDefaultGravity;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders can outlive the world. With m_World cleared, their OnDisable and attachedRigidbody
    // no longer call into it.
    for (Entry& e : m_Entries) {
        if (e.collider) e.collider->m_World = nullptr, e.collider->m_Slot = -1, e.collider->m_Body = nullptr;
    }
    for (BodyRecord& b : m_Bodies) {
        if (b.body) b.body->m_World = nullptr;
    }
}

// Registration ------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.m_World == this) return;
    int slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<int>(m_Entries.size());
        m_Entries.emplace_back();
    }
    Entry& entry = m_Entries[slot];
    entry = Entry{};
    entry.collider = &collider;
    entry.transform = &collider.gameObject().transform();
    collider.m_World = this;
    collider.m_Slot = slot;
    collider.m_Body = nullptr;
    // Forces the SyncPose below to refresh even when the transform has not moved since the
    // collider was last registered. Place needs the matrix and box that it stores, and the version
    // is read afterwards because fetching the matrix cleans the transform.
    collider.m_PoseValid = false;
    collider.SyncPose();
    entry.version = entry.transform->version();
    Place(slot);
    ++m_Count;
    // Ownership is worked out again at the next step or the next attachedRigidbody call, so adding
    // many colliders in a row costs a single pass.
    m_AttachmentsDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.m_World != this) return;
    const int slot = collider.m_Slot;
    // Unfile reaches the slab lists through the entry's group, so it has to run before Leave,
    // which may delete that group, and before the entry is cleared.
    Unfile(slot);
    if (m_Entries[slot].group) Leave(m_Entries[slot].group);
    m_Entries[slot] = Entry{};
    m_FreeSlots.push_back(slot);
    collider.m_World = nullptr;
    collider.m_Slot = -1;
    collider.m_Body = nullptr;
    --m_Count;
    m_AttachmentsDirty = true;
    // With its remembered touches dropped, a collider that left causes no exit event, and one that
    // comes back while still touching gets a new enter.
    const uint64_t id = collider.GetInstanceID();
    m_Previous.erase(std::remove_if(m_Previous.begin(), m_Previous.end(),
                                    [id](const Touch& t) { return t.lowId == id || t.highId == id; }),
                     m_Previous.end());
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.m_World == this) return;
    body.m_World = this;
    m_Bodies.push_back({&body, {}});
    m_AttachmentsDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.m_World != this) return;
    body.m_World = nullptr;
    m_Bodies.erase(
        std::remove_if(m_Bodies.begin(), m_Bodies.end(), [&](const BodyRecord& r) { return r.body == &body; }),
        m_Bodies.end());
    m_AttachmentsDirty = true;
}

Rigidbody* PhysicsWorld::ResolveAttachment(const Collider& collider) {
    if (m_AttachmentsDirty) ResolveAttachments();
    return collider.m_Body;
}

void PhysicsWorld::ResolveAttachments() {
    m_AttachmentsDirty = false;
    // Sorting by instance ID makes the bodies move in the same sequence however they were
    // registered.
    std::sort(m_Bodies.begin(), m_Bodies.end(), [](const BodyRecord& a, const BodyRecord& b) {
        return a.body->GetInstanceID() < b.body->GetInstanceID();
    });
    for (BodyRecord& r : m_Bodies) r.spheres.clear();
    for (Entry& e : m_Entries) {
        if (!e.collider) continue;
        Collider& c = *e.collider;
        c.m_Body = nullptr;
        // The search climbs from the collider's own object and stops at the nearest body
        // registered in this world. A body that is not registered here is passed over and the
        // climb goes on.
        for (const Transform* t = &c.gameObject().transform(); t && !c.m_Body; t = t->parent()) {
            for (const auto& comp : t->gameObject().components()) {
                auto* body = dynamic_cast<Rigidbody*>(comp.get());
                if (body && body->m_World == this) {
                    c.m_Body = body;
                    break;
                }
            }
        }
        // Only spheres are listed for movement. Another shape under a body still gets m_Body, so
        // the body ignores it as its own, but it is neither swept nor pushed out.
        auto* sphere = dynamic_cast<SphereCollider*>(&c);
        if (!c.m_Body || !sphere) continue;
        for (BodyRecord& r : m_Bodies) {
            if (r.body == c.m_Body) r.spheres.push_back(sphere);
        }
    }
    for (BodyRecord& r : m_Bodies) {
        std::sort(r.spheres.begin(), r.spheres.end(),
                  [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
}

// Broad phase -------------------------------------------------------------------------------

namespace {
// Slab keys of a world box; false when the box is too tall or too far to file.
bool Keys(const Bounds& b, int& k0, int& k1) {
    // Heights are measured in slabs: a box reaching from 2.3 to 4.1 slab heights gets the keys 2
    // to 4. The limits keep one box from being listed in too many slabs and keep the keys well
    // inside the range of int.
    const float lo = b.min.y / PhysicsWorld::kCellHeight, hi = b.max.y / PhysicsWorld::kCellHeight;
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo > kMaxCellSpan || std::fabs(lo) > 1e6f ||
        std::fabs(hi) > 1e6f)
        return false;
    k0 = static_cast<int>(std::floor(lo));
    k1 = static_cast<int>(std::floor(hi));
    return true;
}

// The result encloses the turned box and can be larger than it. That suits a broad search, which
// may let through too much but must not drop a real overlap.
Bounds TransformBox(const glm::mat4& m, const Bounds& b) {
    const glm::vec3 c = glm::vec3(m * glm::vec4(b.center(), 1.0f));
    const glm::vec3 h = b.extents();
    const glm::vec3 e =
        glm::abs(glm::vec3(m[0])) * h.x + glm::abs(glm::vec3(m[1])) * h.y + glm::abs(glm::vec3(m[2])) * h.z;
    return {c - e, c + e};
}
}  // namespace

void PhysicsWorld::File(int slot) {
    // Expects an entry that has a group, is not filed at the moment and has a current local box,
    // since the keys come from that box.
    Entry& e = m_Entries[static_cast<size_t>(slot)];
    Group& g = *e.group;
    int k0 = 0, k1 = 0;
    bool fits = Keys(e.local, k0, k1);
    if (fits && g.cells.empty()) {
        g.baseKey = k0;
        g.cells.resize(static_cast<size_t>(k1 - k0 + 1));
    } else if (fits) {
        // The slab array can grow at either end. With slabs 5 to 7 present and a box over 3 to 6,
        // two empty slabs go in at the front and baseKey becomes 3. Entries store absolute keys,
        // so their lo and hi stay right after the shift.
        const int top = g.baseKey + static_cast<int>(g.cells.size()) - 1;
        const int newLo = std::min(k0, g.baseKey), newHi = std::max(k1, top);
        // Two boxes very far apart would otherwise stretch the array over all the empty slabs
        // between them. The newcomer goes to the large list instead, which a query walks in full.
        if (newHi - newLo + 1 > kMaxCells) {
            fits = false;
        } else {
            if (newLo < g.baseKey) {
                g.cells.insert(g.cells.begin(), static_cast<size_t>(g.baseKey - newLo), {});
                g.baseKey = newLo;
            }
            if (newHi > top) g.cells.resize(static_cast<size_t>(newHi - g.baseKey + 1));
        }
    }
    if (!fits) {
        e.large = true;
        e.largePos = static_cast<int>(g.large.size());
        g.large.push_back(slot);
        return;
    }
    e.large = false;
    e.lo = k0;
    e.hi = k1;
    e.cellPos.resize(static_cast<size_t>(k1 - k0 + 1));
    for (int k = k0; k <= k1; ++k) {
        // The position inside each slab is remembered so that Unfile can take the slot out without
        // searching for it.
        std::vector<int>& cell = g.cells[static_cast<size_t>(k - g.baseKey)];
        e.cellPos[static_cast<size_t>(k - k0)] = static_cast<int>(cell.size());
        cell.push_back(slot);
    }
}

void PhysicsWorld::Unfile(int slot) {
    Entry& e = m_Entries[static_cast<size_t>(slot)];
    if (!e.group) return;
    Group& g = *e.group;
    // Queries sort what they find, so the order inside a slab does not matter.
    if (e.large) {
        // The last slot fills the hole and has its stored position corrected. When the slot to
        // remove is itself the last one, it is written over itself and then popped.
        const int pos = e.largePos;
        const int moved = g.large.back();
        g.large[static_cast<size_t>(pos)] = moved;
        m_Entries[static_cast<size_t>(moved)].largePos = pos;
        g.large.pop_back();
    } else {
        for (int k = e.lo; k <= e.hi; ++k) {
            std::vector<int>& cell = g.cells[static_cast<size_t>(k - g.baseKey)];
            const int pos = e.cellPos[static_cast<size_t>(k - e.lo)];
            const int moved = cell.back();
            cell[static_cast<size_t>(pos)] = moved;
            Entry& m = m_Entries[static_cast<size_t>(moved)];
            m.cellPos[static_cast<size_t>(k - m.lo)] = pos;
            cell.pop_back();
        }
    }
    // With lo above hi the entry counts as not filed. Unfiling it again then does nothing, which
    // Place relies on when Refile follows a change of group.
    e.cellPos.clear();
    e.largePos = -1;
    e.large = false;
    e.lo = 0;
    e.hi = -1;
}

void PhysicsWorld::Refile(int slot) {
    Entry& e = m_Entries[static_cast<size_t>(slot)];
    int k0 = 0, k1 = 0;
    // A box that still covers the same slabs can stay filed, because Query compares against
    // e.local, which the caller has already updated. Large entries are taken out and filed again
    // each time.
    if (!e.large && e.hi >= e.lo && Keys(e.local, k0, k1) && k0 == e.lo && k1 == e.hi) return;
    Unfile(slot);
    File(slot);
}

// Colliders without a parent share the group whose root is null, and its boxes are in world space.
// Groups are held by pointer, so the Group pointers kept in the entries survive when the list
// grows.
PhysicsWorld::Group* PhysicsWorld::GroupFor(const Transform* root) {
    for (auto& g : m_Groups) {
        if (g->root == root) return g.get();
    }
    m_Groups.push_back(std::make_unique<Group>());
    m_Groups.back()->root = root;
    return m_Groups.back().get();
}

void PhysicsWorld::Leave(Group* group) {
    // The group without a root is kept even when empty; any other group is deleted with its last
    // member, so the caller must not use the pointer afterwards.
    if (--group->members > 0 || !group->root) return;
    m_Groups.erase(std::remove_if(m_Groups.begin(), m_Groups.end(),
                                  [group](const std::unique_ptr<Group>& g) { return g.get() == group; }),
                   m_Groups.end());
}

const glm::mat4& PhysicsWorld::ToLocal(Group& g) {
    // One inverse serves the whole group and is recomputed only when the root's version changes,
    // not once per collider. The group must have a root.
    if (!g.toLocalValid || g.root->version() != g.rootVersion) {
        const glm::mat4& m = g.root->localToWorldMatrix();
        g.rootVersion = g.root->version();  // after the matrix, which cleans the transform
        g.toLocal = glm::inverse(m);
        g.toLocalValid = true;
    }
    return g.toLocal;
}

Bounds PhysicsWorld::LocalBox(Entry& e) {
    if (!e.group->root) return e.collider->m_Bounds;
    // The inverse of the root's matrix times the collider's matrix gives the shape's place
    // relative to the root. It reads the cached matrix, so SyncPose has to come before this call.
    return e.collider->WorldBox(ToLocal(*e.group) * e.collider->m_Matrix);
}

bool PhysicsWorld::ChainUnchanged(const Entry& e) const {
    // Adds up the local versions below the root just as Place does, leaving out the root's own.
    // Turning the root therefore keeps the sum, while a local change further down shows up in it.
    // Moving the object under another topmost ancestor fails the comparison of roots.
    uint32_t sum = 0;
    const Transform* x = e.transform;
    for (; x->parent(); x = x->parent()) sum += x->localVersion();
    return x == e.group->root && sum == e.chainSum;
}

void PhysicsWorld::Place(int slot) {
    Entry& e = m_Entries[static_cast<size_t>(slot)];
    const Transform* root = nullptr;
    uint32_t sum = 0;
    // For a collider on an arm under a tower, the sum takes the versions of the collider's object
    // and the arm, say 3 + 7 = 10, and root ends up as the tower. Without a parent the loop does
    // not run and root stays null.
    for (const Transform* x = e.transform; x->parent(); x = x->parent()) {
        sum += x->localVersion();
        root = x->parent();
    }
    Group* g = GroupFor(root);
    if (e.group != g) {
        // The old slab lists have to be cleaned while e.group still points to them, and Leave may
        // delete the old group.
        Unfile(slot);
        if (e.group) Leave(e.group);
        e.group = g;
        ++g->members;
    }
    e.chainSum = sum;
    e.local = LocalBox(e);
    Refile(slot);
}

void PhysicsWorld::SyncAll() {
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = m_Entries[i];
        if (!e.collider || e.transform->version() == e.version) continue;
        // The version is noted even if the collider's own pose is then left as it was, which is
        // why Query calls SyncPose on whatever it visits.
        e.version = e.transform->version();
        // Only its root moved (the tower turned): the filing in the root's frame still holds,
        // and the collider re-reads its pose only if something comes near.
        if (e.group->root && ChainUnchanged(e)) continue;
        e.collider->SyncPose();
        e.version = e.transform->version();
        Place(static_cast<int>(i));
    }
    // Editing a shape field does not change the transform's version, so some entries are checked
    // in turn on each call. A resized collider that no query visits is noticed after at most n /
    // kShapeChecksPerStep calls, rounded up.
    const size_t n = m_Entries.size();
    for (int k = 0; k < kShapeChecksPerStep && n > 0; ++k) {
        m_ShapeCursor = (m_ShapeCursor + 1) % n;
        Entry& e = m_Entries[m_ShapeCursor];
        if (e.collider && e.collider->SyncPose()) {
            e.version = e.transform->version();
            Place(static_cast<int>(m_ShapeCursor));
        }
    }
}

void PhysicsWorld::Query(const Bounds& box, std::vector<int>& out) {
    out.clear();
    // The stamp marks entries already seen in this query, as one collider can lie in several
    // slabs. When the counter wraps to 0 the old stamps are cleared, so that none of them equals a
    // later value.
    if (++m_Stamp == 0) {
        for (Entry& e : m_Entries) e.stamp = 0;
        m_Stamp = 1;
    }
    m_PendingRefile.clear();
    for (size_t gi = 0; gi < m_Groups.size(); ++gi) {
        Group& g = *m_Groups[gi];
        // Carrying the one query box into the group's frame replaces carrying each collider's box
        // into world space.
        const Bounds local = g.root ? TransformBox(ToLocal(g), box) : box;
        auto visit = [&](int slot) {
            Entry& e = m_Entries[static_cast<size_t>(slot)];
            if (e.stamp == m_Stamp || !e.collider) return;
            e.stamp = m_Stamp;
            // Nearby colliders bring their pose and shape up to date now (they are refiled
            // after the walk).
            if (e.collider->SyncPose()) {
                e.version = e.transform->version();
                e.local = LocalBox(e);
                // Refiling at this point would change the slab lists while they are being walked.
                m_PendingRefile.push_back(slot);
            }
            if (e.local.Intersects(local)) out.push_back(slot);
        };
        if (!g.cells.empty() && std::isfinite(local.min.y) && std::isfinite(local.max.y)) {
            const int top = g.baseKey + static_cast<int>(g.cells.size()) - 1;
            const float lo = std::floor(local.min.y / kCellHeight), hi = std::floor(local.max.y / kCellHeight);
            // Clamping to the existing slabs leaves an empty loop when the two ranges do not meet:
            // slabs 5 to 9 and a box over 12 to 14 give k0 = 12 and k1 = 9.
            const int k0 = static_cast<int>(std::max(lo, static_cast<float>(g.baseKey)));
            const int k1 = static_cast<int>(std::min(hi, static_cast<float>(top)));
            for (int k = k0; k <= k1; ++k) {
                for (int slot : g.cells[static_cast<size_t>(k - g.baseKey)]) visit(slot);
            }
        }
        for (size_t i = 0; i < g.large.size(); ++i) visit(g.large[i]);
    }
    for (int slot : m_PendingRefile) Place(slot);
    // A fixed order makes results repeatable. The sweeps replace their best hit only by a strictly
    // nearer one, so the lower ID wins a tie.
    std::sort(out.begin(), out.end(), [this](int a, int b) {
        return m_Entries[static_cast<size_t>(a)].collider->GetInstanceID() <
               m_Entries[static_cast<size_t>(b)].collider->GetInstanceID();
    });
}

// Step --------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Written this way, the test also turns away a dt that is not a number.
    if (!(dt > 0.0f) || m_Stepping) return;
    m_Stepping = true;
    m_ShapeTests = 0;
    SyncAll();
    if (m_AttachmentsDirty) ResolveAttachments();

    m_Touches.clear();
    for (BodyRecord& record : m_Bodies) {
        if (record.body->isKinematic) {
            // A frozen body (the ball while the shop is open) keeps its touches as they were:
            // no exit now, and no second enter when it thaws where it stood.
            for (const Touch& t : m_Previous) {
                const Collider* a = t.a.Get();
                if (a && a->m_Body == record.body) m_Touches.push_back(t);
            }
            continue;
        }
        // Each body finishes its move before the next one starts, so later bodies meet the earlier
        // ones at their new positions.
        Integrate(record, dt);
        Move(record, dt);
    }

    auto key = [](const Touch& t) { return std::make_tuple(t.lowId, t.highId, t.trigger); };
    auto less = [&](const Touch& a, const Touch& b) { return key(a) < key(b); };
    std::sort(m_Touches.begin(), m_Touches.end(), less);

    // Enters are touches new this step, exits those of the last step that ended.
    std::vector<std::pair<EventKind, Touch>> events[4];
    // Both lists are sorted by the same key, so one walk compares them. With touches 1-2 and 1-5
    // now and 1-2 and 1-3 before, 1-2 passes silently, 1-3 becomes an exit and 1-5 an enter.
    // Removals from m_Previous keep its order.
    size_t i = 0, j = 0;
    while (i < m_Touches.size() || j < m_Previous.size()) {
        if (j == m_Previous.size() || (i < m_Touches.size() && less(m_Touches[i], m_Previous[j]))) {
            const Touch& t = m_Touches[i++];
            const EventKind kind = t.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
            events[static_cast<int>(kind)].emplace_back(kind, t);
        } else if (i == m_Touches.size() || less(m_Previous[j], m_Touches[i])) {
            const Touch& t = m_Previous[j++];
            const EventKind kind = t.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
            events[static_cast<int>(kind)].emplace_back(kind, t);
        } else {
            ++i, ++j;
        }
    }
    // Swapping comes before delivery because a hook can disable a collider, and Remove then edits
    // m_Previous. The events hold their own copies of the touches and are not affected.
    m_Previous.swap(m_Touches);
    m_Touches.clear();
    m_Stepping = false;

    for (auto& list : events) {
        for (auto& [kind, touch] : list) Deliver(kind, touch);
    }
}

void PhysicsWorld::Integrate(BodyRecord& record, float dt) {
    Rigidbody& b = *record.body;
    glm::vec3 a = b.m_Acceleration;
    if (b.useGravity) a += Physics::gravity;
    // Accumulated acceleration counts for one step only; it has to be set again to keep acting.
    b.m_Acceleration = glm::vec3(0.0f);
    b.velocity += a * dt;
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag:
    // drag 2 over 0.5 s gives a factor of 1 / 2.
    if (b.drag > 0.0f) b.velocity *= 1.0f / (1.0f + b.drag * dt);
    b.velocity = Free(b.velocity, b.constraints);
    if (!Finite(b.velocity)) {
        Debug::LogError(
            "[Rigidbody:velocity] " + b.gameObject().name() +
            " got a velocity that is not a number; check the forces and velocities set on it (reset to zero)");
        b.velocity = glm::vec3(0.0f);
    }
}

void PhysicsWorld::Move(BodyRecord& record, float dt) {
    Rigidbody& b = *record.body;
    Transform& transform = b.gameObject().transform();
    const glm::vec3 start = transform.position();
    // The transform stays at start until the end of the move, so sphere centres below are
    // worldCenter() plus the shift pos - start.
    glm::vec3 pos = start;
    // Holds the stretches covered by sliding, which Detect searches for triggers. Pushes out of a
    // shape are not added.
    std::vector<std::pair<glm::vec3, glm::vec3>> paths;
    for (SphereCollider* s : record.spheres) {
        if (s->SyncPose()) Place(s->m_Slot);  // carried by a moving parent
    }

    // Shapes that moved into the body since the last step (a turned tower, a punching
    // glove) push it out first, along the axes it may move on.
    for (SphereCollider* s : record.spheres) {
        if (s->isTrigger) continue;
        const float r = s->worldRadius();
        Query(Bounds::OfSphere(s->worldCenter() + (pos - start), r), m_Scratch);
        for (int slot : m_Scratch) {
            Collider* o = m_Entries[static_cast<size_t>(slot)].collider;
            if (o->m_Body == &b || o->isTrigger) continue;
            // Computed afresh for each candidate, since a push out of an earlier one has already
            // shifted pos.
            const glm::vec3 c = s->worldCenter() + (pos - start);
            ++m_ShapeTests;
            const Collider::Sample sample = o->ClosestSynced(c);
            if (sample.distance - r >= 0.0f) continue;
            const glm::vec3 otherVelocity = o->m_Body ? o->m_Body->velocity : glm::vec3(0.0f);
            // Recording comes before the velocity is changed, so the touch keeps the speed at
            // impact.
            Record(*s, *o, false, sample.point, sample.normal, b.velocity - otherVelocity);
            pos += Depenetrate(*o, c, r, sample.normal, b.constraints);
            // A negative value means moving into the surface, and only that part is removed:
            // velocity (3, -4, 0) against normal (0, 1, 0) gives -4 and leaves (3, 0, 0). A body
            // already moving away keeps its speed.
            const float into = glm::dot(b.velocity, sample.normal);
            if (into < 0.0f) b.velocity = Free(b.velocity - into * sample.normal, b.constraints);
        }
    }

    // The fraction of the step still to travel. An impact at t = 0.25 leaves 0.75, and one at t =
    // 0.5 of that leaves 0.375. Motion left after kMaxSlides impacts is dropped.
    float remaining = 1.0f;
    for (int slide = 0; slide < kMaxSlides && remaining > 1e-6f; ++slide) {
        const glm::vec3 d = b.velocity * (dt * remaining);
        if (glm::dot(d, d) < 1e-14f) break;
        SweepHit best;
        // Hits have t between 0 and 1, so 2 loses to the first one found.
        best.t = 2.0f;
        Collider* other = nullptr;
        SphereCollider* mine = nullptr;
        for (SphereCollider* s : record.spheres) {
            if (s->isTrigger) continue;
            const glm::vec3 c0 = s->worldCenter() + (pos - start);
            const float r = s->worldRadius();
            // The padding is larger than kTolerance, so a shape that the sweep counts as reached
            // without overlapping the bare path is still among the candidates.
            Query(PathBox(c0, d, r).Expanded(Physics::kContactOffset), m_Scratch);
            for (int slot : m_Scratch) {
                Collider* o = m_Entries[static_cast<size_t>(slot)].collider;
                if (o->m_Body == &b || o->isTrigger) continue;
                ++m_ShapeTests;
                SweepHit h;
                if (Sweep(*o, c0, d, r, SweepMode::Block, h) && h.t < best.t) best = h, other = o, mine = s;
            }
        }
        if (!other) {
            paths.emplace_back(pos, pos + d);
            pos += d;
            break;
        }
        const glm::vec3 next = pos + d * best.t;
        paths.emplace_back(pos, next);
        pos = next;
        const glm::vec3 n = best.sample.normal;
        const glm::vec3 otherVelocity = other->m_Body ? other->m_Body->velocity : glm::vec3(0.0f);
        Record(*mine, *other, false, best.sample.point, n, b.velocity - otherVelocity);
        if (best.gap < 0.0f) {
            // The transform has not moved yet, so the centre at the point of contact is worked out
            // from the shift before pushing out.
            const glm::vec3 center = mine->worldCenter() + (pos - start);
            pos += Depenetrate(*other, center, mine->worldRadius(), n, b.constraints);
        }
        const float into = glm::dot(b.velocity, n);
        if (into < 0.0f) b.velocity = Free(b.velocity - into * n, b.constraints);
        remaining *= 1.0f - best.t;
    }

    if (pos != start) {
        transform.SetPosition(pos);
        // Spheres are refiled right away so that Detect, and the bodies that move later in this
        // step, find them where they are now.
        for (SphereCollider* s : record.spheres) {
            Entry& e = m_Entries[static_cast<size_t>(s->m_Slot)];
            if (s->SyncPose()) Place(s->m_Slot);
            e.version = e.transform->version();
        }
    }
    Detect(record, paths, pos);
}

void PhysicsWorld::Detect(BodyRecord& record, const std::vector<std::pair<glm::vec3, glm::vec3>>& paths,
                          const glm::vec3& finalPosition) {
    Rigidbody& b = *record.body;
    for (SphereCollider* s : record.spheres) {
        const glm::vec3 c = s->worldCenter();
        const float r = s->worldRadius();
        // Touching where the body ended up.
        Query(Bounds::OfSphere(c, r + Physics::kContactOffset), m_Scratch);
        for (int slot : m_Scratch) {
            Collider* o = m_Entries[static_cast<size_t>(slot)].collider;
            if (o->m_Body == &b) continue;
            const bool trigger = s->isTrigger || o->isTrigger;
            ++m_ShapeTests;
            const Collider::Sample sample = o->ClosestSynced(c);
            const float gap = sample.distance - r;
            // A sweep stops up to kTolerance short of a solid, so a resting sphere seldom has a
            // gap of zero. The wider kContactOffset keeps such a touch alive from step to step,
            // whereas a trigger has to be reached.
            if (gap <= (trigger ? 0.0f : Physics::kContactOffset)) {
                const glm::vec3 ov = o->m_Body ? o->m_Body->velocity : glm::vec3(0.0f);
                Record(*s, *o, trigger, sample.point, sample.normal, b.velocity - ov);
            }
        }
        // Trigger volumes crossed on the way, however fast.
        for (const auto& [from, to] : paths) {
            // c is where the sphere ended up. Adding the stretch's start minus the final position
            // gives its centre at the beginning of that stretch.
            const glm::vec3 c0 = c + (from - finalPosition), d = to - from;
            Query(PathBox(c0, d, r), m_Scratch);
            for (int slot : m_Scratch) {
                Collider* o = m_Entries[static_cast<size_t>(slot)].collider;
                // Solids are left out here because Move has already recorded the ones that stopped
                // the body.
                if (o->m_Body == &b || !(s->isTrigger || o->isTrigger)) continue;
                ++m_ShapeTests;
                SweepHit h;
                if (Sweep(*o, c0, d, r, SweepMode::Overlap, h)) {
                    const glm::vec3 ov = o->m_Body ? o->m_Body->velocity : glm::vec3(0.0f);
                    Record(*s, *o, true, h.sample.point, h.sample.normal, b.velocity - ov);
                }
            }
        }
    }
}

void PhysicsWorld::Record(Collider& a, Collider& b, bool trigger, const glm::vec3& point, const glm::vec3& normalToA,
                          const glm::vec3& relativeVelocityOfA) {
    const uint64_t ia = a.GetInstanceID(), ib = b.GetInstanceID();
    const uint64_t lo = std::min(ia, ib), hi = std::max(ia, ib);
    // The first record of a pair in a step wins. The impact noted by Move, with its velocity
    // before the bounce was taken out, is thus not replaced by what Detect finds at rest, and two
    // bodies that meet yield one touch.
    for (const Touch& t : m_Touches) {
        if (t.lowId == lo && t.highId == hi && t.trigger == trigger) return;
    }
    Touch t;
    t.lowId = lo;
    t.highId = hi;
    t.trigger = trigger;
    t.a = &a;
    t.b = &b;
    t.point = point;
    t.normalToA = normalToA;
    t.relativeVelocityOfA = relativeVelocityOfA;
    m_Touches.push_back(std::move(t));
}

// Events ------------------------------------------------------------------------------------

void PhysicsWorld::Deliver(EventKind kind, const Touch& touch) {
    Collider* a = touch.a.Get();
    Collider* b = touch.b.Get();
    if (!a || !b) return;
    // The collider with the lower ID hears first, whichever side moved. Its hook may destroy
    // either one, so both handles are tested again before the second call.
    const bool aFirst = a->GetInstanceID() < b->GetInstanceID();
    Ref<Collider> first = aFirst ? a : b, second = aFirst ? b : a;
    DeliverTo(kind, *first, *second, touch, aFirst);
    if (first && second) DeliverTo(kind, *second, *first, touch, !aFirst);
}

void PhysicsWorld::DeliverTo(EventKind kind, Collider& receiver, Collider& other, const Touch& touch,
                             bool receiverIsA) {
    // Switched off, deactivated or dying since the touch: neither side reports it.
    if (receiver.m_World != this || other.m_World != this || Dying(receiver) || Dying(other)) return;
    Ref<GameObject> object = &receiver.gameObject();
    Ref<Collider> otherRef = &other, receiverRef = &receiver;

    Collision collision;
    const bool isCollision = kind == EventKind::CollisionEnter || kind == EventKind::CollisionExit;
    if (isCollision) {
        collision.collider = &other;
        collision.thisCollider = &receiver;
        collision.gameObject = &other.gameObject();
        collision.transform = &other.gameObject().transform();
        collision.rigidbody = other.m_Body;
        collision.tag = other.tag();
        collision.point = touch.point;
        // The touch is stored as seen from a. For b both vectors are turned round: a normal of (0,
        // 1, 0) becomes (0, -1, 0).
        collision.normal = receiverIsA ? touch.normalToA : -touch.normalToA;
        collision.relativeVelocity = receiverIsA ? touch.relativeVelocityOfA : -touch.relativeVelocityOfA;
    }
    // A hook may add or remove components, which would upset a loop over the object's own list.
    // The copied handle blocks stay valid, and their pointer is tested before each call.
    std::vector<std::shared_ptr<HandleBlock>> components;
    components.reserve(object->components().size());
    for (const auto& c : object->components()) components.push_back(c->HandleBlockPtr());

    for (const auto& block : components) {
        // The handles are tested first because receiver and other are plain references, which must
        // not be read once a hook has destroyed their colliders.
        if (!object || !otherRef || !receiverRef) return;
        if (!object->activeInHierarchy() || receiver.m_World != this || other.m_World != this || Dying(receiver) ||
            Dying(other))
            return;
        auto* c = static_cast<Component*>(block->ptr);
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::CollisionEnter:
                Guarded("OnCollisionEnter", *c, [&] { c->OnCollisionEnter(collision); });
                break;
            case EventKind::CollisionExit:
                Guarded("OnCollisionExit", *c, [&] { c->OnCollisionExit(collision); });
                break;
            case EventKind::TriggerEnter:
                Guarded("OnTriggerEnter", *c, [&] { c->OnTriggerEnter(other); });
                break;
            case EventKind::TriggerExit:
                Guarded("OnTriggerExit", *c, [&] { c->OnTriggerExit(other); });
                break;
        }
    }
}

// Queries -----------------------------------------------------------------------------------

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, bool includeTriggers) {
    const float len = glm::length(direction);
    if (!Finite(origin) || !std::isfinite(len) || len < 1e-9f || !(maxDistance > 0.0f) || radius < 0.0f) return false;
    // An infinite distance is allowed and becomes 1e6 here, because d and the path's box have to
    // stay finite.
    maxDistance = std::min(maxDistance, 1e6f);
    const glm::vec3 d = direction / len * maxDistance;
    // Transforms may have moved since the last step, so the filing is brought up to date before
    // searching.
    SyncAll();
    std::vector<int> candidates;
    Query(PathBox(origin, d, radius), candidates);
    SweepHit best;
    best.t = 2.0f;
    Collider* found = nullptr;
    for (int slot : candidates) {
        Collider* o = m_Entries[static_cast<size_t>(slot)].collider;
        if (o->isTrigger && !includeTriggers) continue;
        SweepHit h;
        if (Sweep(*o, origin, d, radius, SweepMode::Cast, h) && h.t < best.t) best = h, found = o;
    }
    if (!found) return false;
    hit.collider = found;
    hit.point = best.sample.point;
    hit.normal = best.sample.normal;
    // t is a fraction of the clamped distance: 0.25 of a 40 unit cast is a hit 10 units away. On a
    // miss, hit is left untouched.
    hit.distance = best.t * maxDistance;
    return true;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                 bool includeTriggers) {
    // A negative radius or one that is not a number finds nothing. Results are added to out, which
    // is not cleared.
    if (!Finite(center) || !(radius >= 0.0f)) return;
    SyncAll();
    std::vector<int> candidates;
    Query(Bounds::OfSphere(center, radius), candidates);
    for (int slot : candidates) {
        Collider* o = m_Entries[static_cast<size_t>(slot)].collider;
        if (o->isTrigger && !includeTriggers) continue;
        // Touching counts as overlapping, and with radius 0 this finds the colliders that contain
        // the point or have it on their surface.
        if (o->ClosestSynced(center).distance <= radius) out.push_back(o);
    }
}

}  // namespace rf
