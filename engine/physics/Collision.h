#pragma once
#include <glm/glm.hpp>
#include <string>

namespace rf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a component learns about a solid contact (OnCollisionEnter/Exit). Everything is
// seen from the receiver: `collider` is the other side, `thisCollider` the receiver's own.
// Warning: the pointers are valid for the duration of the call only; keep a Ref<T> to
// remember them.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the receiver's collider of this touch
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // that object's transform
    Rigidbody* rigidbody = nullptr;    // the other side's body, nullptr when static
    std::string tag;                   // the other collider's tag (its object's tag)
    glm::vec3 point{0.0f};             // contact point in world space
    glm::vec3 normal{0.0f};            // unit normal at the contact, pointing towards the receiver
    // Receiver's velocity minus the other side's, at the moment of impact (before the part
    // into the surface was removed). For exits: the last contact's values.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace rf
