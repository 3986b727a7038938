#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace rf {

class GameObject;

// Sends the pointer to the UI, once a frame right after input is read (before any
// Update): lays the canvases out for the screen, finds the front-most raycast target under
// the pointer (canvases by sorting order, then hierarchy order; elements under canvas
// groups that do not block input are skipped, masks clip), and raises enter/exit, down,
// up, click, begin drag, drag, end drag and scroll on it or its parents.
//
// A press that moves `dragThreshold` pixels becomes a drag and is no click any more.
// Game input (the tower's drag) asks IsPointerOverUI() to leave the pointer to the UI.
class EventSystem : public Component {
public:
    float dragThreshold = 10.0f;

    // The enabled event system of the current engine, or nullptr.
    static EventSystem* current();
    // The pointer is over a UI element that catches it, or is held in a press that began
    // on one. False when there is no event system.
    static bool IsPointerOverUI();

    // What this frame's pass found.
    GameObject* hovered() const { return m_Hit.Get(); }
    // A press began on the UI and is still held (or was released this frame).
    bool pointerCaptured() const { return m_Captured; }
    // The front-most raycast target at a screen point with the current layout.
    GameObject* Raycast(glm::vec2 screenPoint) const;

    // Runs one pass (the frame hook calls it; tests may too).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Ref<GameObject>> Chain(GameObject* from) const;

    int m_Hook = 0;
    Ref<GameObject> m_Hit;
    std::vector<Ref<GameObject>> m_Hovered;
    Ref<GameObject> m_Press, m_Click, m_Drag;
    PointerEventData m_Data;
    bool m_Pressed = false, m_Dragging = false, m_EligibleForClick = false, m_Captured = false;
};

// Calls `fn` on the components that are a T of `from`, or else of its nearest parent
// that has one; returns the object that handled it, or nullptr.
template <class T, class Fn>
GameObject* ExecuteHierarchy(GameObject* from, Fn&& fn);

}  // namespace rf

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rf {
template <class T, class Fn>
GameObject* ExecuteHierarchy(GameObject* from, Fn&& fn) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        bool handled = false;
        // Every handler on the first object that has one (a button and a sound player).
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<T*>(c.get())) {
                fn(*h);
                handled = true;
            }
        }
        if (handled) return &t->gameObject();
    }
    return nullptr;
}

// The object that ExecuteHierarchy<T> would reach from `from`, without calling it.
template <class T>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return &t->gameObject();
    return nullptr;
}
}  // namespace rf
