#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace rf {

class Component;
class Scene;
struct Template;

// An object of a scene: a name, a tag, an active switch, a transform and its components.
// The scene owns it; reach it across frames through Ref<GameObject>.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    // Creates an object in the active scene (under `parent` when given, in its scene).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);

    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    Scene& scene() const { return *m_Scene; }

    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }

    bool activeSelf() const { return m_ActiveSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    // Switches the object on or off. Components of objects that become active run Awake
    // (first time) and OnEnable; those that become inactive run OnDisable and lose their
    // routines.
    void SetActive(bool active);
    // Set once Destroy was called on it (the object lives on until the frame's
    // destruction point).
    bool IsDestroying() const { return m_Destroying; }

    // Adds a component built from the arguments. Outside a scene build or template it runs
    // Awake and OnEnable at once when the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // The first component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_Components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_Components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : m_Transform.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_Transform; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
    // This object and everything below it, parents before children, in sibling order.
    std::vector<GameObject*> Subtree();

    // The template this object was instantiated from, if any (lets it be cloned).
    const Template* sourceTemplate() const { return m_SourceTemplate.get(); }

    // Finds an active object by name in the loaded scenes ("a/b" walks children).
    static GameObject* Find(const std::string& name);
    // The first active object with the tag, or nullptr.
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend GameObject* Instantiate(const Template&, Transform*);

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void RemoveComponent(Component* component);

    Scene* m_Scene;
    Transform m_Transform;
    std::string m_Tag = "Untagged";
    std::vector<std::unique_ptr<Component>> m_Components;
    std::shared_ptr<const Template> m_SourceTemplate;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroying = false;
    bool m_TornDown = false;  // torn down; the scene frees it at its next sweep
};

}  // namespace rf
