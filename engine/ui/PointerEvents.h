#pragma once
#include <glm/glm.hpp>

namespace rf {

class GameObject;

// What the event system knows about the pointer when it calls a handler; pixels from the
// screen's bottom-left corner.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // movement since the last frame
    glm::vec2 pressPosition{0.0f};  // where the press began
    float scrollDelta = 0.0f;
    bool dragging = false;
    float dragThreshold = 0.0f;  // pixels a press moves before it is a drag
    GameObject* hit = nullptr;   // the front-most element under the pointer
};

// Components receive pointer events by implementing these. An event goes to the
// front-most element under the pointer that implements its handler, else to the nearest
// parent that does.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Goes to the element that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Press and release over the same element with no drag in between.
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    // A press landed on this drag target; a drag may follow (a gliding list stops here).
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace rf
