/*
 * Switches the game between phases by showing and hiding the main screens, then reporting the
 * change. Awake looks the screens up once, and a screen that isn't there is skipped. The first
 * enable enters the main menu through the same ChangePhase as later changes.
 */
#include "game/flow/FSMManager.h"

#include "game/screens/FailureView.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/ProgressBarView.h"
#include "game/screens/SuccessView.h"
#include "game/tower/Base.h"

void FSMManager::Awake() {
    m_MainMenuView = MainMenuView::Instance();
    m_ProgressBarView = ProgressBarView::Instance();
    m_FailureView = FailureView::Instance();
    m_SuccessView = SuccessView::Instance();
}

void FSMManager::OnFirstEnable() {
    ChangePhase(GamePhase::MAIN_MENU, false);
}

void FSMManager::ChangePhase(GamePhase _GamePhase, bool isBonus) {
    MainMenuView* menu = m_MainMenuView.Get();
    ProgressBarView* bar = m_ProgressBarView.Get();
    SuccessView* success = m_SuccessView.Get();
    FailureView* failure = m_FailureView.Get();
    switch (_GamePhase) {
        case GamePhase::MAIN_MENU:
            if (menu) {
                Base* base = Base::Instance();
                // The level index counts from 0 and the menu from 1, so index 4 shows as level 5;
                // without a Base it shows 1.
                menu->Show((base ? base->currentLevel : 0) + 1);
            }
            break;
        case GamePhase::GAME:
            if (menu) menu->Hide();
            if (bar) bar->Show();
            break;
        case GamePhase::SUCCESS:
            if (bar) bar->Hide();
            if (success) success->Show(isBonus);
            break;
        case GamePhase::FAILURE:
            if (failure) failure->Show();
            break;
        case GamePhase::END:
            if (bar) bar->Hide();
            if (failure) failure->Hide();
            if (success) success->Hide();
            break;
    }
    // A listener shouldn't call ChangePhase from here: the outer call assigns its own phase last
    // and would overwrite the inner one.
    if (onGamePhaseChanged.HasListeners()) onGamePhaseChanged.Raise(CurrentPhase, _GamePhase);
    CurrentPhase = _GamePhase;
}
