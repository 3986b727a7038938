#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/GamePhase.h"
#include "game/flow/SingletonMB.h"

class MainMenuView;
class ProgressBarView;
class SuccessView;
class FailureView;

// The phase machine: holds the current phase, drives the four main screens on each
// change and tells every listener.
class FSMManager : public SingletonMB<FSMManager> {
public:
    // Raised with (old, new) before CurrentPhase changes: listeners that read CurrentPhase
    // during the event still see the old phase and must use the new-phase argument.
    static inline rf::Event<GamePhase, GamePhase> onGamePhaseChanged;

    GamePhase CurrentPhase = GamePhase::MAIN_MENU;

    rf::Ref<MainMenuView> m_MainMenuView;
    rf::Ref<ProgressBarView> m_ProgressBarView;
    rf::Ref<SuccessView> m_SuccessView;
    rf::Ref<FailureView> m_FailureView;

    // Shows and hides the screens of the new phase, raises the event, then switches.
    // There is no guard against the current phase: the change is made again.
    void ChangePhase(GamePhase _GamePhase, bool isBonus);

protected:
    void Awake() override;
    void OnFirstEnable() override;
};
