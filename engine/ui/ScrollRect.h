#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIRect.h"

namespace rf {

class RectTransform;

// A scroll view: `content` (a child of `viewport`, usually masked) moves under the pointer.
// Dragging moves it 1:1; released, it glides on with its velocity (inertia, slowing by
// `decelerationRate` per second) and, past an edge, is pulled back by an elastic spring
// (Elastic: dragging past an edge gets harder the further it goes; Clamped: it stops at
// the edges). The wheel scrolls too. Time is the real frame time (menus scroll while the
// game is paused).
//
// normalizedPosition: 0..1 per axis; x 0 shows the content's left edge, y 0 its bottom.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring it back (about)
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1.0f;   // wheel notches to 60 units each

    Event<glm::vec2> onValueChanged;
    // Raised when the player lets go of a drag (pagers snap then).
    Event<> onEndDrag;

    glm::vec2 velocity() const { return m_Velocity; }
    void SetVelocity(glm::vec2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = glm::vec2(0.0f); }
    bool dragging() const { return m_Dragging; }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    // How far the content has to move (viewport units) to sit inside its bounds again.
    glm::vec2 OutOfBounds() const;

    // A finger on a gliding view stops it.
    void OnInitializePotentialDrag(PointerEventData&) override { StopMovement(); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Content and viewport rectangles in the viewport's frame, with the current positions.
    bool Bounds(UIRect& view, UIRect& contentRect) const;
    void MoveTo(glm::vec2 anchored);
    float Scale() const;

    glm::vec2 m_Velocity{0.0f};
    glm::vec2 m_DragStartContent{0.0f};
    glm::vec2 m_DragStartPointer{0.0f};
    glm::vec2 m_PrevPosition{0.0f};
    bool m_Dragging = false;
};

}  // namespace rf
