#pragma once
#include "game/tower/GamePlatformView.h"

// A layer that a switch button elsewhere in the tower can break.
class SwitchPlatformView : public GamePlatformView {
public:
    // Starts the layer's falling-apart on its own routine runner.
    void Break();
};
