#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rf {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent, and the parent/child
// hierarchy. Y is up and +Z is forward; Euler angles are degrees applied Z, then X, then Y.
// Children are kept in sibling order, which later decides draw and hit order in the UI.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_Owner; }

    // Hierarchy ------------------------------------------------------------------------
    Transform* parent() const { return m_Parent; }
    // Moves this transform under `parent` (nullptr: to the scene root), keeping its world
    // pose when `worldPositionStays`. Refuses (with a log line) to parent under itself or a
    // descendant. A transform moved under an object of another scene moves to that scene
    // with its whole subtree (so children of persistent objects survive loads).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return m_Children.size(); }
    Transform* GetChild(size_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }
    const std::vector<Transform*>& children() const { return m_Children; }
    // The descendant at a '/'-separated path of child names ("Panel/Title"), or nullptr.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    Transform* root();
    // Whether this is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;

    // Local pose ------------------------------------------------------------------------
    const glm::vec3& localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return m_LocalScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose ------------------------------------------------------------------------
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring any shear from rotated non-uniform parents.
    glm::vec3 lossyScale() const;

    // Rotates by Euler angles (degrees) about local or world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Translate(const glm::vec3& delta, Space space = Space::Self);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // Rotation from Euler degrees in the engine's order (Z, then X, then Y).
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    // Euler degrees in [0, 360) for a rotation, inverse of EulerToQuat.
    static glm::vec3 QuatToEuler(const glm::quat& q);

    // Changes whenever the world pose may have changed since it was last read, so caches
    // (the physics world's collider poses) can skip transforms that did not move.
    uint32_t version() const { return m_Version; }
    // Changes when this transform's own local pose or parent changes (not when an ancestor
    // moves), so a cache can tell "the whole tower turned" from "this piece moved".
    uint32_t localVersion() const { return m_LocalVersion; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void MarkDirty();
    void DetachFromParent();

    GameObject& m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    mutable glm::mat4 m_World{1.0f};
    mutable bool m_Dirty = true;
    uint32_t m_Version = 0;
    uint32_t m_LocalVersion = 0;
};

}  // namespace rf
