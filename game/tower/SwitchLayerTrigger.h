#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tower/SwitchPlatformView.h"

// The button of a switch layer: pressing it (the ball touches the collider tagged "switch")
// breaks the linked layer and hides the button.
class SwitchLayerTrigger : public rf::Component {
public:
    rf::Ref<rf::GameObject> Button;
    rf::Ref<SwitchPlatformView> Platform;

    // Breaks `Platform` and hides `Button`; either may be missing.
    void Press();
};
