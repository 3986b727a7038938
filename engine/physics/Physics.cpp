/*
 * Forwards global queries to the physics world of the current engine. With no engine running,
 * World logs an error naming the operation, and the query returns false or an empty list. A cast
 * then leaves the caller's hit as it was.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace rf {

namespace {
PhysicsWorld* World(const char* operation) {
    if (Engine* e = Engine::Current()) return &e->physics();
    Debug::LogError(std::string("[Physics:") + operation + "] no engine is running; create an Engine first");
    return nullptr;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      bool includeTriggers) {
    PhysicsWorld* w = World("Raycast");
    // A ray is a sphere of radius 0, so both casts share one sweep.
    return w && w->SphereCast(origin, 0.0f, direction, maxDistance, hit, includeTriggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit& hit, bool includeTriggers) {
    PhysicsWorld* w = World("SphereCast");
    return w && w->SphereCast(origin, radius, direction, maxDistance, hit, includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, bool includeTriggers) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = World("OverlapSphere")) w->OverlapSphere(center, radius, out, includeTriggers);
    return out;
}

}  // namespace rf
