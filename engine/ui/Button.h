#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace rf {

// A clickable UI control. `onClick` is raised when the pointer releases over it, or when
// code calls Click(); nothing happens while it is not interactable.
class Button : public Component {
public:
    Event<> onClick;
    bool interactable = true;
    // Presses the button as the player would.
    void Click() {
        if (interactable && isActiveAndEnabled()) onClick.Raise();
    }
};

}  // namespace rf
