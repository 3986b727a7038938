/*
 * Keeps the list of registered scenes and swaps the active one. Load requests by name or by index
 * meet in Request, which only records them; ProcessPendingLoad later hands the recorded index to
 * DoLoad, while LoadSceneImmediate goes there directly. DoLoad empties the old scene, builds the
 * new one and raises sceneLoaded. The persistent scene takes no part in this swap, so objects
 * moved there by DontDestroyOnLoad outlive loads.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rf {

// Both scenes exist from the start, so activeScene() has something to return before the first
// load. Their index -1 lies outside the registered list.
SceneManager::SceneManager(Engine& engine)
    : m_Engine(engine),
      m_Persistent(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1)),
      m_Active(std::make_unique<Scene>(engine, "Untitled", -1)) {}

SceneManager::~SceneManager() { TearDownAll(); }

void SceneManager::TearDownAll() {
    if (m_Active) m_Active->TearDownAll();
    if (m_Persistent) m_Persistent->TearDownAll();
}

// Registering a known name swaps its builder and keeps its index. Entries are never removed, so an
// index once returned stays valid.
int SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    const int existing = BuildIndexOf(name);
    if (existing >= 0) {
        m_Registered[static_cast<size_t>(existing)].builder = std::move(builder);
        return existing;
    }
    m_Registered.push_back({name, std::move(builder)});
    return static_cast<int>(m_Registered.size()) - 1;
}

std::string SceneManager::SceneNameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return "";
    return m_Registered[static_cast<size_t>(buildIndex)].name;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_Registered.size(); ++i) {
        if (m_Registered[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void SceneManager::Request(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("[SceneManager:LoadScene] no scene with build index " + std::to_string(buildIndex) +
                        " is registered; register it with RegisterScene first");
        return;
    }
    // There is one slot: a newer request replaces the older one, whose operation, if it had one,
    // is then not completed.
    m_Pending = PendingLoad{buildIndex, std::move(op)};
}

void SceneManager::LoadScene(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("[SceneManager:LoadScene] scene \"" + name + "\" is not registered");
        return;
    }
    Request(index, nullptr);
}

void SceneManager::LoadScene(int buildIndex) { Request(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("[SceneManager:LoadSceneAsync] scene \"" + name + "\" is not registered");
        // The caller gets an operation even for an unknown scene, but its isDone stays false
        // because nothing was queued.
        return op;
    }
    Request(index, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Request(buildIndex, op);
    return op;
}

bool SceneManager::LoadSceneImmediate(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("[SceneManager:LoadSceneImmediate] scene \"" + name + "\" is not registered");
        return false;
    }
    // Leaves m_Pending alone, so a load requested earlier is still carried out by the next
    // ProcessPendingLoad.
    DoLoad(index);
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (!m_Pending) return;
    PendingLoad pending = *m_Pending;
    if (pending.operation) {
        // An asynchronous load is ready one frame after it was asked for; it then waits
        // for permission to replace the active scene.
        if (pending.operation->progress < 0.9f) {
            // The first call only moves progress from 0 to 0.9; the next call finds 0.9, passes
            // the test above and may activate.
            pending.operation->progress = 0.9f;
            return;
        }
        if (!pending.operation->allowSceneActivation) return;
    }
    // Cleared before DoLoad, so a load requested by a teardown hook, the builder or a sceneLoaded
    // listener is kept for a later pass instead of being wiped here.
    m_Pending.reset();
    DoLoad(pending.buildIndex);
    if (pending.operation) {
        pending.operation->progress = 1.0f;
        pending.operation->isDone = true;
        pending.operation->completed.Raise();
    }
}

void SceneManager::DoLoad(int buildIndex) {
    const Registered& entry = m_Registered[static_cast<size_t>(buildIndex)];
    // Tear down the old scene first and completely: its OnDestroy hooks run before any
    // object of the new scene exists.
    m_Engine.ProcessDestroyQueue();
    m_Active->TearDownAll();
    m_Active = std::make_unique<Scene>(m_Engine, entry.name, buildIndex);
    // Objects the builder creates wake up only once the whole scene is built, and sceneLoaded
    // listeners run after that.
    m_Engine.BeginConstruction();
    if (entry.builder) entry.builder(*m_Active);
    m_Engine.EndConstruction();
    Debug::Write(LogLevel::Info, "[SceneManager:LoadScene] " + entry.name);
    sceneLoaded.Raise(*m_Active);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Only whole hierarchies move: a child left under a parent in the active scene would be torn
    // down with it.
    GameObject& root = object.transform().root()->gameObject();
    if (&root != &object) {
        Debug::LogWarning("[SceneManager:DontDestroyOnLoad] " + object.name() +
                          " is not a root object; its root " + root.name() + " is kept instead");
    }
    if (&root.scene() == m_Persistent.get()) return;
    root.scene().MoveSubtreeTo(root, *m_Persistent);
}

}  // namespace rf
