#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace rf {

class Engine;
class Scene;
class GameObject;

// Fills a freshly created scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load. `progress` reaches 0.9 when the scene is ready
// and waits there while `allowSceneActivation` is false; it is 1 and `isDone` once the new
// scene is active.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    Event<> completed;
};

// The registered scenes (by name and build index), the active scene, the persistent scene
// of objects that survive loads, and loading. Loads are carried out at the scene-load
// point of the frame, so nothing disappears while the frame walks it.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Registers a scene; its build index is the number of scenes registered before it.
    int RegisterScene(const std::string& name, SceneBuilder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(m_Registered.size()); }
    // The registered name of a build index, or "" when out of range.
    std::string SceneNameOf(int buildIndex) const;
    int BuildIndexOf(const std::string& name) const;

    // Asks for the scene to replace the active one at the end of this frame. An unknown
    // scene logs an error and changes nothing. A later request in the same frame wins.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Replaces the active scene now. For start-up and tests, never from inside a frame.
    bool LoadSceneImmediate(const std::string& name);

    Scene& activeScene() const { return *m_Active; }
    Scene& persistentScene() const { return *m_Persistent; }
    bool HasPendingLoad() const { return m_Pending.has_value(); }
    // Tears down the active and the persistent scene (the engine's shutdown).
    void TearDownAll();
    // Moves a root object (and its children) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // Raised after a scene was built and its objects woke up.
    Event<Scene&> sceneLoaded;

private:
    friend class Engine;
    struct Registered {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
    };
    // Called by the engine at the scene-load point of the frame.
    void ProcessPendingLoad();
    void Request(int buildIndex, std::shared_ptr<AsyncOperation> op);
    void DoLoad(int buildIndex);

    Engine& m_Engine;
    std::vector<Registered> m_Registered;
    std::unique_ptr<Scene> m_Persistent;
    std::unique_ptr<Scene> m_Active;
    std::optional<PendingLoad> m_Pending;
};

}  // namespace rf
