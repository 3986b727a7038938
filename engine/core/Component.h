#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rf {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;

// Base of all behaviour. Override only the hooks you need: only components that override
// Update, LateUpdate or FixedUpdate stay on the lists walked each frame.
//
// Lifetime: a component belongs to one object and dies with it. Keep references to other
// objects as Ref<T>, and event subscriptions as members, so both end with this component.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_GameObject; }
    Transform& transform() const;
    Engine& engine() const;

    // The user switch; Update and the routine hooks run only when enabled and active.
    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Set once Destroy was called on this component or its object.
    bool IsDestroying() const { return m_Destroying; }

    // Sibling and relative lookups (see GameObject for the semantics).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and
    // then resumes in the routine phase of later frames. It stops when this component is
    // destroyed or its object deactivated, or through the handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // Once, when the object is created active or first activated. The other objects of
    // the same scene build or template already exist (but may not be awake yet).
    virtual void Awake() {}
    // Each time the component becomes enabled and active. The first call comes after Awake
    // of every component of the same build, so their on-creation state is ready.
    virtual void OnEnable() {}
    // Once, right before the first OnEnable ("when first enabled"); same guarantees.
    virtual void OnFirstEnable() {}
    // Once, before the first Update, at the start of the first frame it is enabled in.
    virtual void Start() {}
    // Each frame, in creation order. (The base versions of the three per-frame hooks only
    // take the component off their list, so a component that does not override one costs
    // nothing after its first frame; never call them from an override.)
    virtual void Update() { m_HasUpdate = false; }
    // Each frame after every Update, routine and tween of the frame.
    virtual void LateUpdate() { m_HasLateUpdate = false; }
    // Each fixed physics step, before the physics world steps.
    virtual void FixedUpdate() { m_HasFixedUpdate = false; }
    // When it stops being enabled and active (deactivation, disabling, destruction).
    virtual void OnDisable() {}
    // When destroyed (only if Awake had run). Other objects may already be gone.
    virtual void OnDestroy() {}
    // When the application quits, before the scenes are torn down.
    virtual void OnApplicationQuit() {}

public:
    // Physics events (delivered by the physics world to both objects' components).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_FirstEnableCalled = false;
    bool m_Destroying = false;
    bool m_DestroyCalled = false;
    bool m_HasUpdate = true, m_HasLateUpdate = true, m_HasFixedUpdate = true;
};

}  // namespace rf

#include "engine/core/GameObject.h"

namespace rf {
template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_GameObject->GetComponentInParent<T>();
}
}  // namespace rf
