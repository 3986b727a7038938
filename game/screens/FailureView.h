#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/flow/View.h"

// The screen of a failed level: revive, skip or restart.
class FailureView : public View<FailureView> {
public:
    // The player asked to restart.
    rf::Event<> OnRestart;
    // The revive video gave no reward (the level restarts).
    rf::Event<> OnReviveAdError;
    // The revive video was watched: play goes on.
    rf::Event<> OnRevive;

    rf::Ref<rf::Button> m_RestartButton;

    // The restart control: raises OnRestart.
    void Restart() { OnRestart.Raise(); }
};
