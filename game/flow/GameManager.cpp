/*
 * Drives a session from the main menu through play to the scene reload. Phase changes reach it
 * through the phase machine's event and are turned into analytics events. Failure screen and
 * trophy road events lead to RestartGame, which may first open the chest panel; both routes meet
 * in ContinueRestart, which goes through the ads manager to ReloadScene. The managers are looked
 * up in Awake and tested before each use, so a missing one only drops its own step.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AnalyticsEnums.h"
#include "game/ads/TorvoAdsManager.h"
#include "game/ads/TorvoAnalyticsManager.h"
#include "game/config/CMChestReward.h"
#include "game/config/ConfigModelManager.h"
#include "game/features/chests/ChestManager.h"
#include "game/features/chests/ChestPanelView.h"
#include "game/features/trophyroad/TrophiesRoadManager.h"
#include "game/flow/FSMManager.h"
#include "game/screens/FailureView.h"
#include "game/shop/SkinManager.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "sdk/Gravlin.h"

namespace {
int LevelNumber() {
    Base* base = Base::Instance();
    return (base ? base->currentLevel : 0) + 1;
}
}  // namespace

void GameManager::Awake() {
    _mTorvoAdsManager = TorvoAdsManager::Instance();
    m_TrophyRoadManager = TrophiesRoadManager::Instance();
    m_MCInstance = mc::Instance();
    m_FsmManager = FSMManager::Instance();
    _mTorvoAnalyticsManager = TorvoAnalyticsManager::Instance();
    m_FailureView = FailureView::Instance();
    m_SkinManager = SkinManager::Instance();
}

void GameManager::OnFirstEnable() {
    // Subscribed before the change to MAIN_MENU below, because that change raises the event that
    // sends "SessionStart".
    m_PhaseSub = FSMManager::onGamePhaseChanged.Add([this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
    if (FSMManager* fsm = m_FsmManager.Get()) fsm->ChangePhase(GamePhase::MAIN_MENU, false);
    if (FailureView* failure = m_FailureView.Get()) {
        m_ReviveErrorSub = failure->OnReviveAdError.Add([this] { RestartGame(); });
        m_RestartSub = failure->OnRestart.Add([this] { RestartGame(); });
    }
    if (TrophiesRoadManager* road = m_TrophyRoadManager.Get()) {
        m_TrophySub = road->onPresentationFinished.Add([this] { RestartGame(); });
    }
}

void GameManager::OnDestroySpecific() {
    // The phase event is static and can outlive this object, and its handler captures this, so the
    // subscription has to end here.
    m_PhaseSub.Reset();
    m_ReviveErrorSub.Reset();
    m_RestartSub.Reset();
    m_TrophySub.Reset();
    m_ChestSub.Reset();
}

void GameManager::OnPlayClicked() {
    // Raises the phase event at once, so "LevelStarted" is tracked before the SDK is told that the
    // game started.
    if (FSMManager* fsm = m_FsmManager.Get()) fsm->ChangePhase(GamePhase::GAME, false);
    Gravlin::OnGameStarted();
    if (mc* ball = m_MCInstance.Get()) ball->isGameStarted = true;
    Gravlin::HideCrossPromo();
}

void GameManager::OnGamePhaseChanged(GamePhase, GamePhase _NewPhase) {
    TorvoAnalyticsManager* analytics = _mTorvoAnalyticsManager.Get();
    // The event's parameters are collected in this manager's dictionary, so without it nothing is
    // tracked.
    if (!analytics) return;
    const char* name = nullptr;
    switch (_NewPhase) {
        case GamePhase::MAIN_MENU: {
            mc* ball = m_MCInstance.Get();
            SkinManager* skins = m_SkinManager.Get();
            analytics->AddNewEvent("event_category", std::string(CategoryName(ETrackingEventCategory::SCREENVIEW)));
            analytics->AddNewEvent("event_name", std::string("MainMenuView"));
            analytics->AddNewEvent("CurrentCurrencyAmount", ball ? ball->Currency : 0);
            analytics->AddNewEvent("ShopHasNotification", skins ? skins->HasUnlockedNewSkin() : false);
            analytics->AddNewEvent("LevelNumber", LevelNumber());
            analytics->AddNewEvent("bestScore", ball ? ball->BestScore : 0);
            name = "SessionStart";
            break;
        }
        case GamePhase::GAME: name = "LevelStarted"; break;
        case GamePhase::SUCCESS: name = "LevelPassed"; break;
        case GamePhase::FAILURE: name = "LevelFailed"; break;
        // END only marks the scene being torn down for a reload and sends no event; returning here
        // also keeps the null name from being used.
        case GamePhase::END: return;
    }
    if (_NewPhase != GamePhase::MAIN_MENU) {
        analytics->AddNewEvent("event_category", std::string(CategoryName(ETrackingEventCategory::GAMEPLAY)));
        analytics->AddNewEvent("event_name", std::string(name));
        analytics->AddNewEvent("LevelNumber", LevelNumber());
    }
    Gravlin::TrackCustomEvent(name, &analytics->AnalyticsDict());
    // The dictionary is shared by all phases; left filled, the menu's values such as bestScore
    // would go out with the next "LevelStarted".
    analytics->ClearAnalyticsDictionary();
}

void GameManager::RestartGame() {
    // Three keys are needed, matching the 3 given to the panel's Init: with 2 the restart goes
    // straight on.
    if (Gravlin::GetPlayerCohort() == "CHEST_KEY" && ChestManager::Keys() > 2) {
        if (ShowChestPanel()) return;  // the restart goes on when the panel completes
    }
    ContinueRestart();
}

void GameManager::ContinueRestart() {
    OnRestart.Raise();
    if (mc* ball = m_MCInstance.Get()) ball->ResetManager();
    // The ads manager may call back after this object is gone, so the callback holds a Ref and
    // checks it instead of capturing this.
    rf::Ref<GameManager> self(this);
    auto reload = [self] {
        if (GameManager* gm = self.Get()) gm->ReloadScene();
    };
    if (TorvoAdsManager* ads = _mTorvoAdsManager.Get()) {
        ads->ShowInterstitial(reload);
    } else {
        reload();  // without the ads facade the reload must still happen
    }
}

void GameManager::ReloadScene() {
    // Comes before the load so that the bar, failure and success screens are hidden and phase
    // listeners hear of the end while the scene still stands.
    if (FSMManager* fsm = m_FsmManager.Get()) fsm->ChangePhase(GamePhase::END, false);
    rf::SceneManager& scenes = engine().scenes();
    scenes.LoadScene(scenes.activeScene().name());
}

bool GameManager::ShowChestPanel() {
    ChestPanelView* panel = ChestPanelView::Instance();
    const auto table = ConfigModelManager::GetConfigModel<CMChestReward>();
    if (!table || !panel) {
        // Spending the keys with nothing to show would lose them and stall the restart:
        // keep them for a later restart and restart normally.
        rf::Debug::LogWarning(std::string("[GameManager:ShowChestPanel] ") +
                              (!table ? "the chest reward table is missing" : "there is no chest panel in the scene") +
                              "; the keys are kept and the level restarts");
        return false;
    }
    // Spent only once both the table and the panel are known to exist; from here on the method
    // returns true and the restart waits for the panel.
    ChestManager::ConsumeKeys();

    auto coins = std::make_shared<ChestCurrency>(true, panel->currencyChestSprite, panel->currencyCollectSprite);
    std::vector<std::shared_ptr<ChestCurrency>> currencies{coins};
    std::vector<std::shared_ptr<Chest>> chests;
    auto addCoinChest = [&](const CMChestReward& r) {
        chests.push_back(std::make_shared<Chest>(coins, r.Amount(), std::to_string(r.Amount()), static_cast<float>(r.Weight())));
    };
    for (const auto& record : *table) {
        // Only records of type 0 become coin chests here. The fallback is held back, as it is
        // added below only when there is no skin to offer.
        if (record->Id() != "chest_reward_fallback" && record->Type() == 0) addCoinChest(*record);
    }

    std::vector<SkinData*> candidates;
    if (SkinManager* skins = m_SkinManager.Get()) {
        for (ESkinType kind : {ESkinType::ACHIEVEMENT, ESkinType::CURRENCY, ESkinType::TROPHYROAD}) {
            // Takes at most one locked skin per kind, so the draw below is between up to three
            // kinds, however many locked skins each has.
            if (SkinData* s = skins->GetRandomLockedSkinDataByType(kind)) candidates.push_back(s);
        }
    }
    // Stays null when no skin is on offer, and Init then receives a null top currency.
    std::shared_ptr<ChestCurrency> skinCurrency;
    if (candidates.empty()) {
        if (const CMChestReward* fallback = table->Find("chest_reward_fallback")) {
            addCoinChest(*fallback);
        } else {
            rf::Debug::LogWarning("[GameManager:ShowChestPanel] no chest_reward_fallback record in the chest reward table");
        }
    } else {
        SkinData* skin = candidates[static_cast<size_t>(rf::Random::Range(0, static_cast<int>(candidates.size())))];
        skinCurrency = std::make_shared<ChestCurrency>(false, skin->m_SkinSprite, skin->m_SkinSprite);
        currencies.push_back(skinCurrency);
        const CMChestReward* skinReward = table->Find("skin_reward");
        // The value of a skin chest is the skin's id, not an amount; OnChestPanelComplete tells
        // them apart by IsConsumable. Without a "skin_reward" record the weight is 0.
        chests.push_back(std::make_shared<Chest>(skinCurrency, skin->m_ID, std::to_string(skin->m_ID),
                                                 skinReward ? static_cast<float>(skinReward->Weight()) : 0.0f));
    }

    // Subscribed before the panel is shown, since its completion is what carries the restart on.
    m_ChestSub = panel->OnComplete.Add([this](const std::vector<std::shared_ptr<Chest>>& won) { OnChestPanelComplete(won); });
    panel->Init(3, currencies, chests, skinCurrency);
    panel->Show();
    return true;
}

void GameManager::OnChestPanelComplete(const std::vector<std::shared_ptr<Chest>>& won) {
    // Ends the subscription for this opening; ShowChestPanel makes a new one each time.
    m_ChestSub.Reset();
    for (const auto& chest : won) {
        // A coin chest with value 50 adds 50 to the ball's money, while a skin chest with value 7
        // unlocks the skin with id 7, if there is one.
        if (chest->Currency && chest->Currency->IsConsumable) {
            if (mc* ball = m_MCInstance.Get()) ball->AddMoney(chest->Value);
        } else if (SkinManager* skins = m_SkinManager.Get()) {
            if (SkinData* skin = skins->GetSkinDataByID(chest->Value)) skin->Unlock();
        }
    }
    // Called after the rewards are given, because it may reload the scene. It skips RestartGame,
    // whose key check belongs to the start of a restart.
    ContinueRestart();
}
