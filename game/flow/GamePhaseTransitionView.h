#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "game/flow/GamePhase.h"
#include "game/screens/TransitionView.h"

// Slides its panel in when the game enters one of the chosen phases, out on any other.
class GamePhaseTransitionView : public TransitionView {
public:
    std::vector<GamePhase> m_TargetGamePhases;

protected:
    void OnFirstEnable() override;
    void OnDestroy() override;

private:
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    rf::Subscription m_PhaseSub;
};
