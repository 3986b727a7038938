/*
 * Runs routines on behalf of other code, on a component that Instance creates when needed.
 * Routines can be passed in directly or made by a method registered under a name; handles of the
 * named ones are kept so they can be stopped together. Delayed requests are themselves routines on
 * the same runner, which wait and then call the immediate version. Registered methods belong to
 * one runner, so they must be added again after a new one is created.
 */
#include "game/flow/RoutineManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

RoutineManager* RoutineManager::Instance() {
    // A runner whose object is already being destroyed is passed over, because routines started on
    // it would go down with it.
    if (RoutineManager* existing = instance.Get(); existing && !existing->gameObject().IsDestroying()) {
        return existing;
    }
    rf::Engine* engine = rf::Engine::Current();
    if (!engine) return nullptr;
    rf::GameObject* go = engine->scenes().activeScene().CreateObject(ObjectName);
    instance = go->AddComponent<RoutineManager>();
    return instance.Get();
}

bool RoutineManager::Alive() const {
    return !IsDestroying() && !gameObject().IsDestroying();
}

void RoutineManager::OnDestroy() {
    // A replacement may already have been stored while this runner was on its way out; the
    // comparison keeps that one in place.
    if (instance.Get() == this) instance = nullptr;
}

std::optional<rf::RoutineHandle> RoutineManager::StartExternalRoutine(rf::Routine routine) {
    if (!Alive()) return std::nullopt;
    return StartRoutine(std::move(routine));
}

std::optional<rf::RoutineHandle> RoutineManager::StartExternalRoutine(const std::string& methodName) {
    // The method still receives an argument, an empty std::any, so it must check before casting.
    return StartExternalRoutine(methodName, std::any{});
}

std::optional<rf::RoutineHandle> RoutineManager::StartExternalRoutine(const std::string& methodName,
                                                                      std::any argument) {
    if (!Alive()) return std::nullopt;
    auto it = m_Methods.find(methodName);
    if (it == m_Methods.end()) {
        rf::Debug::LogWarning("[RoutineManager:StartExternalRoutine] no routine method named " + methodName +
                              "; register it with AddRoutineMethod first");
        return std::nullopt;
    }
    rf::RoutineHandle handle = StartRoutine(it->second(argument));
    auto& started = m_ByName[methodName];
    // Finished handles are cleared at each start by name, which keeps the list from growing
    // without end.
    std::erase_if(started, [](const rf::RoutineHandle& h) { return !h.IsRunning(); });
    // A routine that is no longer running once StartRoutine returns needs no entry, as there is
    // nothing left to stop.
    if (handle.IsRunning()) started.push_back(handle);
    return handle;
}

void RoutineManager::StartExternalRoutineDelayed(rf::Routine routine, float delay) {
    if (!Alive()) return;
    StartRoutine(DelayedStart(std::move(routine), delay));
}

void RoutineManager::StartExternalRoutineDelayed(const std::string& methodName, float delay) {
    StartExternalRoutineDelayed(methodName, std::any{}, delay);
}

// The name is looked up only after the delay, so a method may be registered during the wait, and
// an unknown name is logged only then.
void RoutineManager::StartExternalRoutineDelayed(const std::string& methodName, std::any argument, float delay) {
    if (!Alive()) return;
    StartRoutine(DelayedStartByName(methodName, std::move(argument), delay));
}

// Reaches only routines that have started; a delayed start still waiting is not in the list and
// goes ahead later.
void RoutineManager::StopExternalRoutine(const std::string& methodName) {
    if (!Alive()) return;
    auto it = m_ByName.find(methodName);
    if (it == m_ByName.end()) return;
    for (rf::RoutineHandle& h : it->second) StopRoutine(h);
    m_ByName.erase(it);
}

void RoutineManager::StopExternalRoutine(rf::RoutineHandle handle) {
    if (!Alive()) return;
    StopRoutine(handle);
}

void RoutineManager::StopExternalRoutineDelayed(rf::RoutineHandle handle, float delay) {
    if (!Alive()) return;
    StartRoutine(DelayedStop(handle, delay));
}

void RoutineManager::AddRoutineMethod(const std::string& name, Method method) {
    m_Methods[name] = std::move(method);
}

// The immediate start checks again that the runner is alive, since that can change during the
// wait.
rf::Routine RoutineManager::DelayedStart(rf::Routine routine, float delay) {
    co_await rf::WaitForSecondsRealtime{delay};
    StartExternalRoutine(std::move(routine));
}

// The name and argument are held by value because the caller's own may be gone when the wait ends.
rf::Routine RoutineManager::DelayedStartByName(std::string methodName, std::any argument, float delay) {
    co_await rf::WaitForSecondsRealtime{delay};
    StartExternalRoutine(methodName, std::move(argument));
}

rf::Routine RoutineManager::DelayedStop(rf::RoutineHandle handle, float delay) {
    co_await rf::WaitForSecondsRealtime{delay};
    StopExternalRoutine(handle);
}
