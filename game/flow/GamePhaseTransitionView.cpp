/*
 * Follows the phase changes broadcast by FSMManager and, after each one, shows or hides the panel
 * by looking only at the new phase.
 */
#include "game/flow/GamePhaseTransitionView.h"

#include <algorithm>

#include "game/flow/FSMManager.h"

void GamePhaseTransitionView::OnFirstEnable() {
    m_PhaseSub = FSMManager::onGamePhaseChanged.Add([this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

void GamePhaseTransitionView::OnGamePhaseChanged(GamePhase, GamePhase _NewPhase) {
    // An empty list matches no phase, so every change then hides the panel.
    const bool target = std::find(m_TargetGamePhases.begin(), m_TargetGamePhases.end(), _NewPhase) !=
                        m_TargetGamePhases.end();
    if (target) {
        TransitionShow();
    } else {
        TransitionHide();
    }
}

void GamePhaseTransitionView::OnDestroy() {
    TransitionView::OnDestroy();
    m_PhaseSub.Reset();
}
