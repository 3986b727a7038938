#pragma once
#include "engine/core/Component.h"

// The game scene's guard: a game scene opened without the start-up (no SDK runtime up)
// goes back to "Preload".
class CheckAndStartCorrectScene : public rf::Component {
protected:
    // When first enabled: loads "Preload" unless the publishing SDK is initialised.
    void OnFirstEnable() override;
};
