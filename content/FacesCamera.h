#pragma once
#include "engine/core/Component.h"

namespace content {

// Keeps its object upright and turned about Y so that its +Z faces the main camera (pickup
// icons, which must read whichever way the tower is turned).
class FacesCamera : public rf::Component {
public:
    // Turns the object now (nothing without a camera).
    void Face();

protected:
    void OnEnable() override { Face(); }
    // After every move of the frame, so the icon faces the camera where it is drawn.
    void LateUpdate() override { Face(); }
};

}  // namespace content
