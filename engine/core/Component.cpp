/*
 * Forwards a component's requests to the engine that runs its scene, reached through the game
 * object, after checking here whether the request makes sense in the component's current state.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rf {

Component::~Component() = default;

Transform& Component::transform() const { return m_GameObject->transform(); }

Engine& Component::engine() const { return m_GameObject->scene().engine(); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // With no object there is no engine to tell, so only the flag changes; Engine::Enable reads it
    // later.
    if (!m_GameObject) return;
    Engine& e = engine();
    if (enabled) {
        e.Enable(*this);
    } else {
        e.Disable(*this);
    }
}

bool Component::isActiveAndEnabled() const { return m_Enabled && m_GameObject && m_GameObject->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_GameObject || !m_GameObject->activeInHierarchy() || m_Destroying) {
        Debug::LogWarning("[Component:StartRoutine] " + (m_GameObject ? m_GameObject->name() : std::string("?")) +
                          " is inactive or destroyed; the routine does not start");
        return {};
    }
    // Passing this component as owner lets deactivation and destruction stop the routine through
    // StopAllOf.
    return engine().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
    if (m_GameObject) engine().routines().StopAllOf(this);
}

}  // namespace rf
