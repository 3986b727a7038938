#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerEvents.h"

namespace rf {

class Graphic;

// The base of controls the player presses: it tracks hover and press and shows them on its
// target graphic by a colour tint or a sprite swap. It is interactable while its own switch
// and every canvas group above allow it.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition : uint8_t { None, ColorTint, SpriteSwap };
    enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        glm::vec4 normalColor{1.0f};
        glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpritePtr pressedSprite;     // SpriteSwap: shown while pressed
    Ref<Graphic> targetGraphic;  // none: the first graphic on this object

    // Its switch, its object active, and no canvas group above that forbids it.
    bool IsInteractable() const;
    State state() const;

    void OnPointerEnter(PointerEventData&) override { m_Hover = true; }
    void OnPointerExit(PointerEventData&) override { m_Hover = false; }
    void OnPointerDown(PointerEventData&) override { m_Down = IsInteractable(); }
    void OnPointerUp(PointerEventData&) override { m_Down = false; }

protected:
    // Shows the current state on the target graphic after the frame's updates.
    void LateUpdate() override;
    void OnDisable() override;
    Graphic* target() const;

private:
    bool m_Hover = false, m_Down = false;
};

}  // namespace rf
