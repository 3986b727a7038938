/*
 * Creates scene objects, spreads active state down the transform tree and looks objects up by
 * name, path or tag. Attach hands each new component to the engine, while SetActive recomputes the
 * cached hierarchy flag of the whole subtree and then reports to the engine the objects that
 * flipped. The lookups read that cached flag, skip objects being destroyed, and search the active
 * scene before the persistent one.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace rf {

GameObject::GameObject(Scene& scene, std::string name) : m_Scene(&scene), m_Transform(*this) { SetName(std::move(name)); }

// Handles are cut first, so a component destructor that follows a Ref to this object gets nullptr.
// The base destructor cuts them again, which only writes null a second time.
GameObject::~GameObject() {
    // Components die before the transform they point to.
    InvalidateHandles();
    m_Components.clear();
}

// A parent decides the scene, which need not be the active one. Without a parent a running engine
// is needed, and callers get nullptr if there is none.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    if (parent) return parent->gameObject().scene().CreateObject(name, parent);
    Engine* engine = Engine::Current();
    if (!engine) {
        Debug::LogError("[GameObject:Create] no engine is running; create an Engine first");
        return nullptr;
    }
    return engine->scenes().activeScene().CreateObject(name, nullptr);
}

std::vector<GameObject*> GameObject::Subtree() {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        out.push_back(go);
        const auto& kids = go->m_Transform.children();
        // Pushed in reverse so that the first sibling is popped first: A with children B and C
        // gives A, B, C.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the pointer is moved away. The back pointer and the list entry must both be in
    // place before the engine gets the component.
    Component& c = *component;
    c.m_GameObject = this;
    m_Components.push_back(std::move(component));
    m_Scene->engine().WakeOrQueue(c);
}

void GameObject::RemoveComponent(Component* component) {
    m_Components.erase(std::remove_if(m_Components.begin(), m_Components.end(),
                                      [&](const std::unique_ptr<Component>& c) { return c.get() == component; }),
                       m_Components.end());
}


void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    // Collect the flips first, then apply hooks, so hooks see a consistent hierarchy.
    std::vector<GameObject*> turnedOff, turnedOn;
    std::vector<std::pair<GameObject*, bool>> stack{{this, parentActive}};
    while (!stack.empty()) {
        auto [go, parentOn] = stack.back();
        stack.pop_back();
        // A child whose own switch is off stays off under an active parent, and so does everything
        // below it, so none of them flips.
        const bool now = parentOn && go->m_ActiveSelf;
        if (now != go->m_ActiveInHierarchy) (now ? turnedOn : turnedOff).push_back(go);
        go->m_ActiveInHierarchy = now;
        const auto& kids = go->m_Transform.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({&(*it)->gameObject(), now});
    }
    Engine& engine = m_Scene->engine();
    for (GameObject* go : turnedOff) engine.OnObjectDeactivated(*go);
    if (!turnedOn.empty()) {
        engine.BeginConstruction();
        for (GameObject* go : turnedOn) engine.OnObjectActivated(*go);
        engine.EndConstruction();
    }
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    const Transform* parent = m_Transform.parent();
    // A root counts as having an active parent. Under an inactive parent nothing flips here; the
    // new switch takes effect when the parent turns on.
    RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

namespace {
GameObject* FindIn(Scene& scene, const std::string& name) {
    const auto slash = name.find('/');
    const std::string head = slash == std::string::npos ? name : name.substr(0, slash);
    for (const auto& go : scene.objects()) {
        if (go->IsDestroying() || !go->activeInHierarchy() || go->name() != head) continue;
        // The first part of a path must name a root, while a plain name matches at any depth.
        if (slash != std::string::npos && go->transform().parent() != nullptr) continue;
        if (slash == std::string::npos) return go.get();
        Transform* t = go->transform().Find(name.substr(slash + 1));
        // A miss moves on to the next root of the same name: for "a/b", a second root "a" may
        // still hold the "b".
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}
template <class Fn>
void ForEachLoaded(Fn&& fn) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    fn(engine->scenes().activeScene());
    fn(engine->scenes().persistentScene());
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    ForEachLoaded([&](Scene& s) {
        if (!found) found = FindIn(s, name);
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachLoaded([&](Scene& s) {
        for (const auto& go : s.objects()) {
            // Also ends the persistent scene's loop at once when the active scene already gave a
            // match.
            if (found) return;
            if (!go->IsDestroying() && go->activeInHierarchy() && go->CompareTag(tag)) found = go.get();
        }
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    ForEachLoaded([&](Scene& s) {
        for (const auto& go : s.objects()) {
            if (!go->IsDestroying() && go->activeInHierarchy() && go->CompareTag(tag)) found.push_back(go.get());
        }
    });
    return found;
}

}  // namespace rf
