#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace rf {

// A full-screen layer behind a popup: it covers its parent (the canvas), catches every
// press so nothing below reacts, optionally dims the screen, and tells when it was tapped
// (to close the popup).
class Blocker : public Image, public IPointerDownHandler, public IPointerClickHandler {
public:
    Blocker() { color = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f); }
    Event<> onClick;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override { onClick.Raise(); }

protected:
    // Stretches its rectangle over the parent.
    void OnEnable() override;
};

}  // namespace rf
