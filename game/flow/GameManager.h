#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/GamePhase.h"
#include "game/flow/SingletonMB.h"

class TorvoAdsManager;
class TorvoAnalyticsManager;
class TrophiesRoadManager;
class mc;
class FSMManager;
class FailureView;
class SkinManager;
class Chest;

// The session controller: turns phase changes into analytics events, starts play when
// the player presses Play, and ends a finished or failed level by restarting (restart
// event, the ball's clean-up, an interstitial, then a reload of the game scene).
class GameManager : public SingletonMB<GameManager> {
public:
    // Raised at every restart, before the scene is reloaded.
    rf::Event<> OnRestart;

    rf::Ref<TorvoAdsManager> _mTorvoAdsManager;
    rf::Ref<TrophiesRoadManager> m_TrophyRoadManager;
    rf::Ref<mc> m_MCInstance;
    rf::Ref<FSMManager> m_FsmManager;
    rf::Ref<TorvoAnalyticsManager> _mTorvoAnalyticsManager;
    rf::Ref<FailureView> m_FailureView;
    rf::Ref<SkinManager> m_SkinManager;

    // The Play control: phase GAME, the SDK told, the tower's input unlocked.
    void OnPlayClicked();
    // Ends the level and reloads the scene after an interstitial (the chest panel first
    // in the chest-key cohort with three keys or more).
    void RestartGame();
    // Phase END, then the active scene is loaded again.
    void ReloadScene();
    // Sets up and opens the chest panel; false when it cannot open (then nothing is spent).
    bool ShowChestPanel();
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);

protected:
    void Awake() override;
    void OnFirstEnable() override;
    void OnDestroySpecific() override;

private:
    void ContinueRestart();
    void OnChestPanelComplete(const std::vector<std::shared_ptr<Chest>>& won);

    rf::Subscription m_PhaseSub, m_ReviveErrorSub, m_RestartSub, m_TrophySub, m_ChestSub;
};
