#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace rf {

// A clickable UI control. `onClick` is raised when the pointer releases over it (while it
// and the canvas groups above are interactable), or when code calls Click() (which only
// minds the button's own switch, as game code presses buttons of screens still fading in).
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    // Presses the button as the player would.
    void Click() {
        if (interactable && isActiveAndEnabled()) onClick.Raise();
    }
    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable()) onClick.Raise();
    }
};

}  // namespace rf
