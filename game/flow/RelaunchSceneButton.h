#pragma once
#include "engine/core/Component.h"

// Bound to a button: starts the app over from the first scene of the build (the start-up).
class RelaunchSceneButton : public rf::Component {
public:
    void RelaunchScene();
};
