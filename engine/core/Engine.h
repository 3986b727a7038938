#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace rf {

class Component;
class GameObject;
class Scene;
class SceneManager;
class RoutineScheduler;
class TweenManager;
class Input;
class SettingsStore;
class Resources;
// Physics: the rigid-body world stepped after FixedUpdate.
class PhysicsWorld;

struct EngineOptions {
    uint64_t seed = 0;                  // seeds Random for the run
    float fixedDeltaTime = 1.0f / 60.0f;
    int maxFixedStepsPerFrame = 8;      // a slow frame never spirals into endless steps
    std::string assetsDir = "assets";   // the shipped data ("streaming") folder
    std::string dataDir;                // the persistent data folder ("" = none)
};

// Systems that plug into fixed points of the frame (physics, SDK pumps, renderer).
enum class FramePhase {
    AfterInput,     // before Start and Update
    AfterRoutines,  // with routines and timers
    PhysicsStep,    // once per fixed step, after FixedUpdate and the physics world; argument: the fixed step
    Render,         // after destruction
    EndOfFrame,     // last
};

// The engine: clocks, scenes, input, routines, tweens, settings and resources, and the
// frame that drives them, always in this order:
//   input → Start/Update → routines and timers → tweens → LateUpdate → fixed steps
//   (FixedUpdate, physics) → scene load → destruction → render → end-of-frame routines.
// One engine is current at a time (the last one constructed); static helpers such as
// Time, Input and Settings read it.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code runs in, or nullptr when none exists.
    static Engine* Current() { return s_Current; }

    const EngineOptions& options() const { return m_Options; }
    Clock& clock() { return m_Clock; }
    const Clock& clock() const { return m_Clock; }
    SceneManager& scenes() { return *m_Scenes; }
    RoutineScheduler& routines() { return *m_Routines; }
    TweenManager& tweens() { return *m_Tweens; }
    Input& input() { return *m_Input; }
    Resources& resources() { return *m_Resources; }
    SettingsStore& settings() { return *m_Settings; }
    // Physics: the rigid-body world of this engine (colliders and bodies join it themselves).
    PhysicsWorld& physics() { return *m_Physics; }
    // Replaces the settings store (the runner's SQLite store); the engine owns it.
    void SetSettings(std::unique_ptr<SettingsStore> store);

    // Runs one frame that lasted `realDeltaSeconds` of real time.
    void RunFrame(float realDeltaSeconds);
    // Runs `count` frames of `dt` seconds each (tests, the headless runner).
    void RunFrames(int count, float dt = 1.0f / 60.0f);

    // Plugs a system into a phase of every frame; returns an id for RemoveHook.
    int AddHook(FramePhase phase, std::function<void(float)> hook);
    void RemoveHook(int id);

    // Asks the run to end; components get OnApplicationQuit at once.
    void Quit();
    bool IsQuitRequested() const { return m_QuitRequested; }

    // Construction scopes: while one is open, new components wait; when the outermost
    // closes, all of them run Awake, then all run OnEnable, in creation order.
    void BeginConstruction() { ++m_ConstructionDepth; }
    void EndConstruction();
    bool InConstruction() const { return m_ConstructionDepth > 0; }

    // Deferred destruction (see Destroy below).
    void QueueDestroy(GameObject& object, float delaySeconds = 0.0f);
    void QueueDestroy(Component& component);
    // Destroys an object and its children now: OnDisable, OnDestroy, handles cut.
    void DestroyImmediate(GameObject& object);
    // Runs the destruction point of the frame (also used when unloading a scene).
    void ProcessDestroyQueue();

    // Counts for tests and reports.
    size_t updateListSize() const { return m_UpdateList.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Scene;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void(float)> fn;
    };
    struct DelayedDestroy {
        std::shared_ptr<struct HandleBlock> target;
        double atTime;
    };

    // Lifecycle plumbing called by objects and components.
    void Register(Component& c);
    void WakeOrQueue(Component& c);
    void Awaken(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void OnObjectActivated(GameObject& object);
    void OnObjectDeactivated(GameObject& object);
    void TearDown(GameObject& object);
    void TearDown(Component& c);
    // Marks a disabled component dead, stops its routines and runs OnDestroy once.
    void Finalize(Component& c);
    void RunHooks(FramePhase phase, float arg);
    void RunStarts();
    enum class ListKind { Update, Late, Fixed };
    void WalkList(ListKind kind);
    void CompactLists();

    static inline Engine* s_Current = nullptr;
    Engine* m_Previous = nullptr;

    EngineOptions m_Options;
    Clock m_Clock;
    std::unique_ptr<RoutineScheduler> m_Routines;
    std::unique_ptr<TweenManager> m_Tweens;
    std::unique_ptr<Input> m_Input;
    std::unique_ptr<Resources> m_Resources;
    std::unique_ptr<SettingsStore> m_Settings;
    // Physics: built before the scenes, whose colliders join it, and outlives their teardown.
    std::unique_ptr<PhysicsWorld> m_Physics;
    std::unique_ptr<SceneManager> m_Scenes;

    // Lists hold the components' handle blocks, so a destroyed component reads as none.
    using Slot = std::shared_ptr<struct HandleBlock>;
    std::vector<Slot> m_UpdateList, m_LateList, m_FixedList, m_StartList;
    std::vector<Slot> m_PendingWake;
    std::vector<std::shared_ptr<struct HandleBlock>> m_DestroyQueue;
    std::vector<DelayedDestroy> m_DelayedDestroys;
    std::vector<Hook> m_Hooks;
    int m_NextHookId = 1;
    int m_ConstructionDepth = 0;
    double m_FixedAccumulator = 0.0;
    bool m_ListsDirty = false;
    bool m_QuitRequested = false;
};

// Destroys an object (with its children) or a component at the frame's destruction point,
// or after `delaySeconds` of game time. Its handles read as none from then on.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);

}  // namespace rf
