#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rf {

class GameObject;
class Transform;
class Engine;

// One loaded scene: it owns its objects, kept in creation order.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_Name; }
    // Index in the registered scene list; -1 for the persistent scene.
    int buildIndex() const { return m_BuildIndex; }
    Engine& engine() const { return m_Engine; }

    // Creates an active object, at the root or under `parent` (which must be of this scene).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Every object, in creation order, including inactive ones and children.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_Objects; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return m_Objects.size(); }

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;

    // Tears every object down (OnDisable, OnDestroy) and frees them; the scene stays
    // usable, so hooks that look around during the teardown find a valid (emptying) scene.
    void TearDownAll();
    // Moves an object and its subtree into `target`, keeping creation order there.
    void MoveSubtreeTo(GameObject& root, Scene& target);
    // Frees objects already torn down by the engine.
    void EraseDestroyed();

    Engine& m_Engine;
    std::string m_Name;
    int m_BuildIndex;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
};

}  // namespace rf
