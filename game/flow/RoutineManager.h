#pragma once
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// The globally reachable host of routines that wait across frames, for code that is not a
// component (the static loaders) or must not tie a download to its own lifetime.
//
// Lifetime: the runner's object "[RoutineManager]" lives in the active scene and is not
// kept across loads; a scene change destroys it with every routine it runs (their
// downloads are cancelled, their callbacks never fire), and the next Instance() makes a
// fresh runner in the new scene.
class RoutineManager : public rf::Component {
public:
    // A routine method the runner can start by name, with an optional argument.
    using Method = std::function<rf::Routine(const std::any& argument)>;

    // The runner, created on first use in the active scene (nullptr when no engine runs).
    static RoutineManager* Instance();

    // Starts the routine on the runner at once; none when the runner's object is going.
    std::optional<rf::RoutineHandle> StartExternalRoutine(rf::Routine routine);
    // Starts the runner's routine method of that name (see AddRoutineMethod); none when it
    // is unknown (logged) or the runner's object is going.
    std::optional<rf::RoutineHandle> StartExternalRoutine(const std::string& methodName);
    std::optional<rf::RoutineHandle> StartExternalRoutine(const std::string& methodName, std::any argument);
    // After `delay` seconds of real time (unaffected by the time scale), starts the routine
    // or the named method; the handle of what finally starts is not available.
    void StartExternalRoutineDelayed(rf::Routine routine, float delay);
    void StartExternalRoutineDelayed(const std::string& methodName, float delay);
    void StartExternalRoutineDelayed(const std::string& methodName, std::any argument, float delay);
    // Stops every routine started by that method name.
    void StopExternalRoutine(const std::string& methodName);
    // Stops the routine with that handle.
    void StopExternalRoutine(rf::RoutineHandle handle);
    // After `delay` seconds of real time, stops the routine with that handle.
    void StopExternalRoutineDelayed(rf::RoutineHandle handle, float delay);

    // Registers (or replaces) a routine method startable by name.
    void AddRoutineMethod(const std::string& name, Method method);

    static constexpr const char* ObjectName = "[RoutineManager]";

protected:
    // When destroyed: forgets the static instance so the next access makes a new runner.
    void OnDestroy() override;

private:
    // The guard of every start and stop: the runner's own object still exists.
    bool Alive() const;
    rf::Routine DelayedStart(rf::Routine routine, float delay);
    rf::Routine DelayedStartByName(std::string methodName, std::any argument, float delay);
    rf::Routine DelayedStop(rf::RoutineHandle handle, float delay);

    static inline rf::Ref<RoutineManager> instance;
    std::map<std::string, Method> m_Methods;
    std::map<std::string, std::vector<rf::RoutineHandle>> m_ByName;
};
