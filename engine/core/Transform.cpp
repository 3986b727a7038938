/*
 * Holds an object's place in the hierarchy and its local pose, and derives world values from them.
 * Setters change the local pose, raise m_LocalVersion and call MarkDirty, which spreads down to
 * the children; localToWorldMatrix rebuilds the cached matrix on the next read, going up through
 * the parents. World setters convert their argument into the parent's space and end in the local
 * setters. Parent and child pointers mirror each other, so both sides must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rf {

// m_Version rises once per change from clean to dirty, not once per setter: three SetLocalPosition
// calls on a clean transform with no matrix read in between add 3 to m_LocalVersion but 1 to
// m_Version.
void Transform::MarkDirty() {
    if (m_Dirty) return;  // children of a dirty transform are dirty already
    m_Dirty = true;
    ++m_Version;
    for (Transform* child : m_Children) child->MarkDirty();
}

void Transform::DetachFromParent() {
    if (!m_Parent) return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = nullptr;
    ++m_LocalVersion;
    MarkDirty();
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_Parent) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("[Transform:SetParent] cannot parent " + m_Owner.name() + " under itself or its child");
        return;
    }
    // World values must be read before detaching, while the old parent chain still contributes to
    // them.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    if (parent) {
        // A scene owns its objects, so the whole subtree changes owner when the new parent lives
        // in another scene. Detaching to no parent keeps the current scene.
        if (&parent->m_Owner.scene() != &m_Owner.scene()) m_Owner.scene().MoveSubtreeTo(m_Owner, parent->m_Owner.scene());
        m_Parent = parent;
        parent->m_Children.push_back(this);
    }
    // Without worldPositionStays the local values stay as they are, so the object takes up the
    // same pose relative to its new parent.
    if (worldPositionStays) {
        if (m_Parent) {
            const glm::quat parentRot = m_Parent->rotation();
            const glm::vec3 parentScale = m_Parent->lossyScale();
            m_LocalPosition = m_Parent->InverseTransformPoint(worldPos);
            m_LocalRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
            // Divides per axis: world scale 6 under a parent scale of 2 becomes local 3. A parent
            // scale of 0 gives local 0 instead of dividing by zero.
            m_LocalScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                     parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                     parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    // Detaching may have left the flag set, and MarkDirty would then return early; clearing it
    // makes the final pose count as a new version.
    m_Dirty = false;
    ++m_LocalVersion;
    MarkDirty();
    // A root has no parent to switch it off, so it is treated as if under an active one.
    m_Owner.RefreshActiveInHierarchy(m_Parent ? m_Parent->m_Owner.activeInHierarchy() : true);
}

// Each path segment matches direct children only. For "Arm/Hand", if the first child named Arm has
// no Hand, the search goes on with the next child named Arm.
Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    for (Transform* child : m_Children) {
        if (child->m_Owner.name() != head) continue;
        if (slash == std::string::npos) return child;
        if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    // Roots have no sibling list, so the index is the number of roots that come earlier in the
    // scene's creation order.
    if (!m_Parent) {
        int index = 0;
        for (const auto& go : m_Owner.scene().objects()) {
            if (go->transform().m_Parent) continue;
            if (go.get() == &m_Owner) return index;
            ++index;
        }
        return 0;
    }
    const auto& s = m_Parent->m_Children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;  // root order is creation order
    auto& s = m_Parent->m_Children;
    // The transform is taken out first, so the index refers to the list without it: moving A to 1
    // in A, B, C gives B, A, C. Negative indices become 0 and large ones mean the end.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    const size_t at = std::min<size_t>(static_cast<size_t>(std::max(index, 0)), s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_LocalPosition = p;
    ++m_LocalVersion;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalizing here keeps rounding errors from building up over repeated Rotate calls.
    m_LocalRotation = glm::normalize(q);
    ++m_LocalVersion;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    m_LocalScale = s;
    ++m_LocalVersion;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_Dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                          glm::scale(glm::mat4(1.0f), m_LocalScale);
        // Reading the parent's matrix cleans the parent too, so a clean transform never has a
        // dirty ancestor. The early return in MarkDirty depends on this.
        m_World = m_Parent ? m_Parent->localToWorldMatrix() * local : local;
        m_Dirty = false;
    }
    return m_World;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p);
}

// Multiplies the local rotations up the chain instead of reading the matrix, so scale does not
// distort the result.
glm::quat Transform::rotation() const {
    glm::quat q = m_LocalRotation;
    for (const Transform* t = m_Parent; t; t = t->m_Parent) q = t->m_LocalRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

// A plain per-axis product that ignores rotations, so it can differ from the matrix when a rotated
// child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = m_LocalScale;
    for (const Transform* t = m_Parent; t; t = t->m_Parent) s *= t->m_LocalScale;
    return s;
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's.
        SetLocalRotation(m_LocalRotation * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        // The step follows the object's axes but is measured in world units, without scale: after
        // a 90 degree turn about Y, a delta of (0, 0, 1) moves it 1 along world X.
        SetPosition(position() + rotation() * delta);
    } else {
        SetPosition(position() + delta);
    }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

// Inverse of EulerToQuat as a rotation, though not always with the same numbers: (100, 0, 0) comes
// back as (80, 180, 180), because asin yields X only between -90 and 90.
glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Rotation matrix of qy * qx * qz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X at about 90 degrees up or down, Y and Z turn about the same axis and cannot be
        // told apart. Z is set to 0 and Y takes the combined turn: (90, 30, 10) reads back as (90,
        // 20, 0).
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Brings angles into 0 to 360, so -30 becomes 330. Values just below 360 become 0, so that a
    // tiny negative rounding error does not read as almost a full turn.
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        if (w >= 359.9995f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace rf
