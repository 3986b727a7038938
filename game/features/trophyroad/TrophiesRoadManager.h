#pragma once
#include "engine/core/Event.h"
#include "game/flow/SingletonMB.h"

// The trophy road: every fifth level it presents a chest. Its screens and steps build on
// these events.
class TrophiesRoadManager : public SingletonMB<TrophiesRoadManager> {
public:
    // Raised when the chest screen closes (the session controller restarts then).
    rf::Event<> onPresentationFinished;
    rf::Event<> onPresentationFinishedEvent;
};
