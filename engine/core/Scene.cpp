#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rf {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_Engine(engine), m_Name(std::move(name)), m_BuildIndex(buildIndex) {}

Scene::~Scene() { TearDownAll(); }

void Scene::TearDownAll() {
    // Everything still here is torn down (OnDisable, OnDestroy) before memory goes.
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        GameObject* go = m_Objects[i].get();
        if (!go->m_TornDown && go->transform().parent() == nullptr) m_Engine.TearDown(*go);
    }
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        if (!m_Objects[i]->m_TornDown) m_Engine.TearDown(*m_Objects[i]);
    }
    EraseDestroyed();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    if (parent && &parent->gameObject().scene() != this) return parent->gameObject().scene().CreateObject(name, parent);
    auto owned = std::make_unique<GameObject>(*this, name);
    GameObject* go = owned.get();
    m_Objects.push_back(std::move(owned));
    if (parent) {
        go->transform().m_Parent = parent;
        parent->m_Children.push_back(&go->transform());
        go->m_ActiveInHierarchy = parent->gameObject().activeInHierarchy();
    }
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& go : m_Objects) {
        if (!go->transform().parent() && !go->m_TornDown) roots.push_back(go.get());
    }
    return roots;
}

void Scene::MoveSubtreeTo(GameObject& root, Scene& target) {
    const std::vector<GameObject*> subtree = root.Subtree();
    for (GameObject* go : subtree) {
        auto it = std::find_if(m_Objects.begin(), m_Objects.end(), [&](const auto& p) { return p.get() == go; });
        if (it == m_Objects.end()) continue;
        std::unique_ptr<GameObject> owned = std::move(*it);
        m_Objects.erase(it);
        owned->m_Scene = &target;
        // Keep creation order in the target, so lookups stay in creation order.
        auto at = std::upper_bound(target.m_Objects.begin(), target.m_Objects.end(), owned->GetInstanceID(),
                                   [](uint64_t id, const auto& p) { return id < p->GetInstanceID(); });
        target.m_Objects.insert(at, std::move(owned));
    }
}

void Scene::EraseDestroyed() {
    // Free in two steps: first take the dead out, then let them go, so destructors never
    // see a half-erased vector.
    std::vector<std::unique_ptr<GameObject>> dead;
    auto keep = std::stable_partition(m_Objects.begin(), m_Objects.end(), [](const auto& p) { return !p->m_TornDown; });
    for (auto it = keep; it != m_Objects.end(); ++it) dead.push_back(std::move(*it));
    m_Objects.erase(keep, m_Objects.end());
    // Children before parents do not matter: transforms of the dead point only to the dead.
    for (auto& go : dead) go->m_Transform.m_Children.clear(), go->m_Transform.m_Parent = nullptr;
    dead.clear();
}

}  // namespace rf
