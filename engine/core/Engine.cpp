/*
 * Drives the component lifecycle and the frame loop. New components join the start and per-frame
 * lists at once, wait in a pending batch until the outermost construction scope closes, then run
 * Awake and OnEnable; RunFrame later calls Start and the per-frame hooks. Lists and queues hold
 * shared handle blocks instead of raw pointers, so an entry whose target has died reads as null
 * and is skipped. Destroy requests are queued for one point late in the frame, and the lists
 * shrink only at the frame's end, so walks by index stay valid while hooks add components.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace rf {

namespace {
Component* AsComponent(const std::shared_ptr<HandleBlock>& slot) {
    // The cast is unchecked, so only handle blocks of components may be put in the lists that are
    // read through here.
    return slot && slot->ptr ? static_cast<Component*>(slot->ptr) : nullptr;
}

// Runs one hook of a component; an exception is logged with its origin and survived,
// as a failure must never stop the frame.
template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Engine:") + hook + "] " + c.gameObject().name() + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("[Engine:") + hook + "] " + c.gameObject().name() + ": unknown exception");
    }
}
}  // namespace

Engine::Engine(EngineOptions options)
    : m_Options(std::move(options)),
      m_Routines(std::make_unique<RoutineScheduler>(m_Clock)),
      m_Tweens(std::make_unique<TweenManager>()),
      m_Input(std::make_unique<Input>()),
      m_Resources(std::make_unique<Resources>(m_Options.assetsDir)),
      m_Settings(std::make_unique<MemorySettingsStore>()) {
    m_Clock.fixedDeltaTime = m_Options.fixedDeltaTime;
    // The earlier engine is remembered so that the destructor can make it current again, which
    // lets one engine live inside the lifetime of another.
    m_Previous = s_Current;
    s_Current = this;
    // Folds both halves of the 64-bit seed into 32 bits, so 0x0000000100000002 gives 2 ^ 1 = 3.
    Random::InitState(static_cast<uint32_t>(m_Options.seed ^ (m_Options.seed >> 32)));
    SetTweenErrorHandler([](std::string_view message) { Debug::LogError("[Tween] " + std::string(message)); });
    m_Physics = std::make_unique<PhysicsWorld>();
    m_Scenes = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Tear the scenes down while every service (and the scene manager) still exists:
    // OnDestroy hooks may use them.
    m_Scenes->TearDownAll();
    m_Scenes.reset();
    m_Tweens->KillAll();
    m_Routines->StopAll();
    if (s_Current == this) s_Current = m_Previous;
}

void Engine::SetSettings(std::unique_ptr<SettingsStore> store) {
    // A null store is ignored, because settings() dereferences the pointer unconditionally.
    if (store) m_Settings = std::move(store);
}

// Lifecycle --------------------------------------------------------------------------------

void Engine::Register(Component& c) {
    // Every component joins all four lists; WalkList drops it from a per-frame list after the
    // first call that reaches the base version of that hook.
    const Slot& slot = c.HandleBlockPtr();
    m_UpdateList.push_back(slot);
    m_LateList.push_back(slot);
    m_FixedList.push_back(slot);
    m_StartList.push_back(slot);
}

void Engine::WakeOrQueue(Component& c) {
    Register(c);
    // With no scope open, this private scope wakes the component before returning. Inside an outer
    // scope, or inside a hook run by EndConstruction, the depth stays above zero and the component
    // waits in the queue.
    BeginConstruction();
    m_PendingWake.push_back(c.HandleBlockPtr());
    EndConstruction();
}

void Engine::EndConstruction() {
    if (m_ConstructionDepth <= 0) {
        Debug::LogError("[Engine:EndConstruction] called without BeginConstruction");
        return;
    }
    if (--m_ConstructionDepth > 0) return;
    // Whatever the hooks build joins the next round, after this round's OnEnable calls.
    while (!m_PendingWake.empty()) {
        std::vector<Slot> batch;
        batch.swap(m_PendingWake);
        // Keeps the depth above zero while hooks run, so a scope closed inside a hook returns
        // early instead of draining the queue recursively.
        ++m_ConstructionDepth;
        for (const Slot& slot : batch) {
            Component* c = AsComponent(slot);
            // Components of inactive objects leave the batch still asleep; OnObjectActivated
            // queues them again when their object wakes.
            if (c && !c->m_Awoken && !c->m_Destroying && c->gameObject().activeInHierarchy()) Awaken(*c);
        }
        for (const Slot& slot : batch) {
            // The slot is read again because an Awake in the loop above may have destroyed this
            // component.
            if (Component* c = AsComponent(slot)) Enable(*c);
        }
        --m_ConstructionDepth;
    }
}

void Engine::Awaken(Component& c) {
    // Set before the call, so an Awake that throws is not run a second time.
    c.m_Awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
}

void Engine::Enable(Component& c) {
    // Callers need not check the state first. Enabling a component that is not awake yet does
    // nothing here; its wake batch calls this again after Awake.
    if (c.m_EnableCalled || !c.m_Awoken || !c.m_Enabled || c.m_Destroying) return;
    if (!c.gameObject().activeInHierarchy()) return;
    c.m_EnableCalled = true;
    if (!c.m_FirstEnableCalled) {
        c.m_FirstEnableCalled = true;
        Guarded(c, "OnFirstEnable", [&] { c.OnFirstEnable(); });
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::Disable(Component& c) {
    // Pairs each OnDisable with an earlier enable, so TearDown can call this on components that
    // are already disabled or never woke.
    if (!c.m_EnableCalled) return;
    c.m_EnableCalled = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::OnObjectActivated(GameObject& object) {
    BeginConstruction();
    // Components that are already awake are queued too: EndConstruction skips their Awake, and
    // Enable gives them a new OnEnable.
    for (const auto& c : object.m_Components) m_PendingWake.push_back(c->HandleBlockPtr());
    EndConstruction();
}

void Engine::OnObjectDeactivated(GameObject& object) {
    for (const auto& c : object.m_Components) {
        Disable(*c);
        // Needed apart from Disable, which returns early for a component that was already switched
        // off but may still own routines.
        m_Routines->StopAllOf(c.get());
    }
}

// Destruction ------------------------------------------------------------------------------

void Engine::QueueDestroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The target is not marked as destroying, so it behaves normally until it is due. The
        // deadline is in scaled game time: a delay of 0.5 requested at time 2.0 falls due in the
        // first frame whose time reaches 2.5, and a time scale of 0 holds it back.
        m_DelayedDestroys.push_back({object.HandleBlockPtr(), m_Clock.time + delaySeconds});
        return;
    }
    if (object.m_Destroying) return;
    // The mark also keeps later requests from queuing the same object twice.
    object.m_Destroying = true;
    m_DestroyQueue.push_back(object.HandleBlockPtr());
}

void Engine::QueueDestroy(Component& component) {
    if (component.m_Destroying) return;
    component.m_Destroying = true;
    m_DestroyQueue.push_back(component.HandleBlockPtr());
}

void Engine::ProcessDestroyQueue() {
    for (auto it = m_DelayedDestroys.begin(); it != m_DelayedDestroys.end();) {
        // The target died by other means while it waited, so the entry is just dropped.
        if (!it->target->ptr) {
            it = m_DelayedDestroys.erase(it);
        } else if (m_Clock.time >= it->atTime) {
            auto* go = static_cast<GameObject*>(it->target->ptr);
            it = m_DelayedDestroys.erase(it);
            QueueDestroy(*go);
        } else {
            ++it;
        }
    }
    // OnDestroy hooks may destroy more; keep going until the queue is empty.
    while (!m_DestroyQueue.empty()) {
        // The batch is swapped out so that requests made by hooks go to a fresh queue and are
        // handled in the next round.
        std::vector<Slot> queue;
        queue.swap(m_DestroyQueue);
        std::vector<Scene*> touched;
        for (const Slot& slot : queue) {
            Object* target = slot->ptr;
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                touched.push_back(&go->scene());
                TearDown(*go);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                TearDown(*c);
                // The component leaves its object last, so gameObject() is still valid while its
                // OnDisable and OnDestroy run.
                c->gameObject().RemoveComponent(c);
            }
        }
        // Objects are erased only after the whole batch is torn down, and sorting with unique
        // makes that one pass per scene even when many of its objects died.
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (Scene* scene : touched) scene->EraseDestroyed();
    }
}

void Engine::DestroyImmediate(GameObject& object) {
    Scene& scene = object.scene();
    TearDown(object);
    scene.EraseDestroyed();
}

void Engine::TearDown(GameObject& object) {
    if (object.m_TornDown) return;
    const std::vector<GameObject*> subtree = object.Subtree();
    // Every object of the subtree is marked before any hook runs, so a Destroy issued from a hook
    // on one of them is not queued again. The two loops below then finish all OnDisable calls
    // before the first OnDestroy.
    for (GameObject* go : subtree) go->m_Destroying = true;
    for (GameObject* go : subtree) {
        for (const auto& c : go->m_Components) Disable(*c);
    }
    for (GameObject* go : subtree) {
        for (const auto& c : go->m_Components) Finalize(*c);
    }
    object.m_Transform.DetachFromParent();
    // Marks the children too, so a child queued in the same batch as its parent is skipped when
    // its own turn comes.
    for (GameObject* go : subtree) go->m_TornDown = true;
    m_ListsDirty = true;
}

void Engine::TearDown(Component& c) {
    Disable(c);
    Finalize(c);
    m_ListsDirty = true;
}

void Engine::Finalize(Component& c) {
    // Set before OnDestroy runs, so Enable refuses the component and QueueDestroy ignores it from
    // here on.
    c.m_Destroying = true;
    m_Routines->StopAllOf(&c);
    // A component that never woke gets no OnDestroy. The second flag keeps it to one call when a
    // component and its object are destroyed in the same batch.
    if (c.m_Awoken && !c.m_DestroyCalled) {
        c.m_DestroyCalled = true;
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
}

// Frame ------------------------------------------------------------------------------------

int Engine::AddHook(FramePhase phase, std::function<void(float)> hook) {
    const int id = m_NextHookId++;
    m_Hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    for (Hook& h : m_Hooks) {
        // The entry is emptied, not erased, so the indices in RunHooks stay right when a hook
        // removes itself or another; RunHooks skips empty entries.
        if (h.id == id) h.fn = nullptr;
    }
}

void Engine::RunHooks(FramePhase phase, float arg) {
    // The count is taken up front, so a hook added during this pass first runs the next time its
    // phase comes round.
    const size_t count = m_Hooks.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_Hooks[i].phase != phase || !m_Hooks[i].fn) continue;
        // A copy is called because the callback may add hooks, which can move the vector's
        // storage, or remove itself, which clears the stored function.
        auto fn = m_Hooks[i].fn;
        fn(arg);
    }
}

void Engine::RunStarts() {
    const size_t count = m_StartList.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = AsComponent(m_StartList[i]);
        if (!c) continue;
        if (c->m_Started) continue;
        // A component that is not ready keeps its place in the list and is tried again next frame.
        if (!c->m_Awoken || c->m_Destroying || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated, and the component still
        // gets its updates.
        c->m_Started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
        m_ListsDirty = true;
    }
}

void Engine::WalkList(ListKind kind) {
    std::vector<Slot>& list = kind == ListKind::Update ? m_UpdateList : kind == ListKind::Late ? m_LateList : m_FixedList;
    // Components registered by a hook are appended past this count and wait for a later walk.
    // Access goes by index because such an append may move the storage.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = AsComponent(list[i]);
        if (!c || !c->m_Started || c->m_Destroying || !c->m_EnableCalled) continue;
        switch (kind) {
            case ListKind::Update:
                Guarded(*c, "Update", [&] { c->Update(); });
                // The flag is false only if the base Update ran. The slot is emptied in place so
                // the indices hold, and CompactLists removes it later.
                if (!c->m_HasUpdate) list[i].reset(), m_ListsDirty = true;
                break;
            case ListKind::Late:
                Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
                if (!c->m_HasLateUpdate) list[i].reset(), m_ListsDirty = true;
                break;
            case ListKind::Fixed:
                Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
                if (!c->m_HasFixedUpdate) list[i].reset(), m_ListsDirty = true;
                break;
        }
    }
}

void Engine::CompactLists() {
    if (!m_ListsDirty) return;
    m_ListsDirty = false;
    auto dead = [](const Slot& s) { return !s || !s->ptr; };
    for (auto* list : {&m_UpdateList, &m_LateList, &m_FixedList}) {
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    }
    // The start list also drops components that have started, while those still waiting for their
    // first enable stay.
    m_StartList.erase(std::remove_if(m_StartList.begin(), m_StartList.end(),
                                     [](const Slot& s) {
                                         Component* c = AsComponent(s);
                                         return !c || c->m_Started;
                                     }),
                      m_StartList.end());
}

void Engine::RunFrame(float realDeltaSeconds) {
    if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
    m_Clock.frameCount++;
    m_Clock.unscaledDeltaTime = realDeltaSeconds;
    m_Clock.unscaledTime += realDeltaSeconds;
    // The time scale affects game time only: at 0.5, a 0.02 s frame advances time by 0.01 and
    // unscaledTime by 0.02.
    m_Clock.deltaTime = realDeltaSeconds * m_Clock.timeScale;
    m_Clock.time += m_Clock.deltaTime;

    m_Input->BeginFrame();
    RunHooks(FramePhase::AfterInput, realDeltaSeconds);

    RunStarts();
    WalkList(ListKind::Update);

    m_Routines->Tick();
    RunHooks(FramePhase::AfterRoutines, realDeltaSeconds);

    m_Tweens->Update(m_Clock.deltaTime, realDeltaSeconds);

    WalkList(ListKind::Late);

    m_FixedAccumulator += m_Clock.deltaTime;
    const float frameDelta = m_Clock.deltaTime;
    const double fixed = m_Clock.fixedDeltaTime;
    int steps = 0;
    // Runs as many whole steps as the saved-up time covers: with a 1/60 s step, a 1/30 s frame
    // runs two, while 1/120 s frames run one every second frame. The small tolerance keeps
    // rounding from pushing a due step into the next frame.
    while (m_FixedAccumulator + 1e-7 >= fixed && steps < m_Options.maxFixedStepsPerFrame) {
        m_Clock.inFixedStep = true;
        // Code that reads deltaTime inside FixedUpdate or a physics event gets the step length;
        // the frame's own value is restored after the loop.
        m_Clock.deltaTime = m_Clock.fixedDeltaTime;
        m_Clock.fixedTime += fixed;
        WalkList(ListKind::Fixed);
        m_Physics->Step(m_Clock.fixedDeltaTime);  // Physics: integrate, resolve, deliver events
        RunHooks(FramePhase::PhysicsStep, m_Clock.fixedDeltaTime);
        m_FixedAccumulator -= fixed;
        ++steps;
    }
    // At the step cap, a backlog of more than one step is thrown away. With the default options a
    // 0.5 s frame owes 30 steps, runs 8 and drops the other 22, so game time moves on without
    // physics catching up.
    if (steps == m_Options.maxFixedStepsPerFrame && m_FixedAccumulator > fixed) m_FixedAccumulator = 0.0;
    // The tolerance can let a step run slightly early, which leaves a tiny negative remainder.
    if (m_FixedAccumulator < 0.0) m_FixedAccumulator = 0.0;
    m_Clock.inFixedStep = false;
    m_Clock.deltaTime = frameDelta;

    m_Scenes->ProcessPendingLoad();
    ProcessDestroyQueue();

    RunHooks(FramePhase::Render, realDeltaSeconds);
    m_Routines->TickEndOfFrame();
    RunHooks(FramePhase::EndOfFrame, realDeltaSeconds);
    CompactLists();
    m_Input->EndFrame();
}

void Engine::RunFrames(int count, float dt) {
    // A quit requested during a frame lets that frame finish and prevents the next one.
    for (int i = 0; i < count && !m_QuitRequested; ++i) RunFrame(dt);
}

void Engine::Quit() {
    if (m_QuitRequested) return;
    // Set first, so a Quit called from inside OnApplicationQuit returns at once.
    m_QuitRequested = true;
    for (Scene* scene : {&m_Scenes->activeScene(), &m_Scenes->persistentScene()}) {
        // Both loops go by index and read the size again each time, because a hook may add objects
        // or components.
        for (size_t i = 0; i < scene->m_Objects.size(); ++i) {
            GameObject* go = scene->m_Objects[i].get();
            for (size_t j = 0; j < go->m_Components.size(); ++j) {
                Component* c = go->m_Components[j].get();
                if (c->m_Awoken) Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
            }
        }
    }
}

// Free functions --------------------------------------------------------------------------

void Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // The engine is taken from the object's own scene, not from Engine::Current(), so the request
    // reaches the right one when two exist.
    object->scene().engine().QueueDestroy(*object, delaySeconds);
}

void Destroy(Component* component) {
    if (!component) return;
    component->gameObject().scene().engine().QueueDestroy(*component);
}

// Time ------------------------------------------------------------------------------------

namespace {
const Clock& CurrentClock() {
    // A default clock answers while no engine exists, so the Time getters need no check by the
    // caller.
    static const Clock none{};
    Engine* e = Engine::Current();
    return e ? e->clock() : none;
}
}  // namespace

float Time::time() { return static_cast<float>(CurrentClock().time); }
float Time::deltaTime() { return CurrentClock().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(CurrentClock().unscaledTime); }
float Time::unscaledDeltaTime() { return CurrentClock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return CurrentClock().fixedDeltaTime; }
float Time::timeScale() { return CurrentClock().timeScale; }
uint64_t Time::frameCount() { return CurrentClock().frameCount; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, which pauses game time. A change made during a frame shows in
    // deltaTime from the next frame, since RunFrame computes it at the start.
    if (Engine* e = Engine::Current()) e->clock().timeScale = scale < 0.0f ? 0.0f : scale;
}

}  // namespace rf
