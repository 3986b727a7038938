/*
 * Derives a control's visual state from its flags and the canvas groups above it, and shows it on
 * a target graphic. LateUpdate works the state out afresh each time, so a change in a parent group
 * shows up without any notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace rf {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at this object and goes up. A group's own flag is tested before ignoreParentGroups
    // ends the walk, so such a group can still block its controls.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const auto* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

Selectable::State Selectable::state() const {
    // The order is the priority: disabled beats pressed, and pressed beats highlighted.
    if (!IsInteractable()) return State::Disabled;
    if (m_Down) return State::Pressed;
    if (m_Hover) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    Graphic* g = target();
    if (!g) return;
    const State s = state();
    if (transition == Transition::ColorTint) {
        switch (s) {
            case State::Normal:
                g->stateTint = colors.normalColor;
                break;
            case State::Highlighted:
                g->stateTint = colors.highlightedColor;
                break;
            case State::Pressed:
                g->stateTint = colors.pressedColor;
                break;
            case State::Disabled:
                g->stateTint = colors.disabledColor;
                break;
        }
    } else if (transition == Transition::SpriteSwap) {
        // States other than Pressed clear the override, so releasing brings the normal sprite
        // back.
        if (auto* image = dynamic_cast<Image*>(g))
            image->overrideSprite = s == State::Pressed ? pressedSprite : nullptr;
    }
}

void Selectable::OnDisable() {
    // Otherwise the control could come back still looking pressed or highlighted.
    m_Hover = m_Down = false;
}

}  // namespace rf
