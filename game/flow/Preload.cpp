/*
 * Runs the start-up as a chain of callbacks: configuration, then config model, then A/B groups,
 * then the choice of scene. Each step subscribes to a success and an error event, and whichever
 * handler runs drops both subscriptions. Either error skips the remaining set-up and goes directly
 * to BootstrapComplete, so every handled outcome ends in the same place. There the player's cohort
 * selects either a timed load with a progress bar or an immediate load of the base scene.
 */
#include "game/flow/Preload.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/config/ABTManager.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigModelManager.h"
#include "game/flow/EventManager.h"
#include "game/screens/LoadingView.h"
#include "sdk/AnalyticsParams.h"
#include "sdk/Gravlin.h"

namespace {
// Empty text counts as blank, since all_of is true for an empty range. Taking unsigned char keeps
// the argument valid for std::isspace.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void Preload::OnFirstEnable() {
    rf::Debug::Log("<color=cyan>[AppManager:Init] message</color>");
    rf::Debug::Log("<color=cyan>[AppManager:InitializeConfig] message</color>");
    // With the configuration already up, the model and A/B steps are not repeated either.
    if (ConfigManager::Initialised()) {
        BootstrapComplete();
        return;
    }
    // Both handlers are attached before Init, so an answer raised during that call is not missed.
    m_ConfigInit = ConfigManager::OnInit.Add([this] { OnConfigManagerInit(); });
    m_ConfigError = ConfigManager::OnError.Add([this](const std::string& error) { OnConfigManagerError(error); });
    ConfigManager::Init();
}

void Preload::OnConfigManagerInit() {
    Gravlin::TrackCustomEvent("config_init");
    rf::Debug::Log("<color=cyan>[AppManager:OnConfigManagerInit] message</color>");
    m_ConfigInit.Reset();
    m_ConfigError.Reset();
    // The model's location and version are read from the configuration, so its initialisation
    // cannot begin earlier than this.
    const std::string remoteConfigModelUri = ConfigManager::GetConfigProperty<std::string>("config_model_uri");
    const int version = ConfigManager::GetConfigProperty<int>("config_model_version");
    // The event is optional: a missing property and a blank value both leave EventManager
    // untouched.
    if (ConfigManager::HasConfigProperty("active_event")) {
        const std::string activeEvent = ConfigManager::GetConfigProperty<std::string>("active_event");
        if (!IsBlank(activeEvent)) EventManager::AddEvent(activeEvent);
    }
    m_ModelInit = ConfigModelManager::OnInit.Add([this] { OnConfigModelManagerInit(); });
    m_ModelError =
        ConfigModelManager::OnError.Add([this](const std::string& error) { OnConfigModelManagerError(error); });
    ConfigModelManager::Init(remoteConfigModelUri, version);
}

void Preload::OnConfigModelManagerInit() {
    Gravlin::TrackCustomEvent("config_model_init");
    rf::Debug::Log("[AppManager.OnConfigModelManagerInit]");
    m_ModelInit.Reset();
    m_ModelError.Reset();
    ABTManager::Init(false);
    BootstrapComplete();
}

void Preload::OnConfigModelManagerError(const std::string& error) {
    AnalyticsParams params;
    params.Add("error", error);
    Gravlin::TrackCustomEvent("config_model_error", &params);
    rf::Debug::LogError("[AppManager.OnConfigModelManagerError] " + error);
    m_ModelInit.Reset();
    m_ModelError.Reset();
    BootstrapComplete();
}

// Without the configuration there is no model location to use, so the model and A/B steps are
// skipped and the scene choice follows at once.
void Preload::OnConfigManagerError(const std::string& error) {
    AnalyticsParams params;
    params.Add("error", error);
    Gravlin::TrackCustomEvent("config_error", &params);
    rf::Debug::LogError("[AppManager:OnConfigManagerError] " + error);
    m_ConfigInit.Reset();
    m_ConfigError.Reset();
    BootstrapComplete();
}

void Preload::BootstrapComplete() {
    // Keeps the scene choice to a single run, however many paths reach this method.
    if (m_Completed) return;
    m_Completed = true;
    const std::string cohort = Gravlin::GetPlayerCohort();
    if (LoadingView* view = m_MainCanvasWindow.Get()) {
        if (cohort == "GAME_NEW_UI") {
            view->Show();
        } else {
            view->Hide();
        }
    }
    for (const LoadingData& entry : m_LoadingScenes) {
        // The comparison is exact, including case. Returning here keeps the base scene from
        // loading as well.
        if (entry.m_CohortID == cohort) {
            m_LoadingTween = StartRoutine(LoadAfterDelay(entry.m_LoadingScene));
            return;
        }
    }
    engine().scenes().LoadScene(m_BaseLoadingData.m_SceneName);
}

// The scene data is taken by value so that the coroutine holds its own copy while suspended.
rf::Routine Preload::LoadAfterDelay(LoadingSceneData scene) {
    // Real time, so a paused or slowed game clock does not hold the start-up.
    float elapsed = 0.0f;
    while (true) {
        co_await rf::NextFrame{};
        elapsed += rf::Time::unscaledDeltaTime();
        // With a loading time of 2 seconds, 0.5 elapsed gives 0.25 and 2.1 is capped at 1. A time
        // of zero or less avoids the division and fills the bar on the first frame.
        const float fraction = scene.m_LoadingTime > 0.0f ? std::min(1.0f, elapsed / scene.m_LoadingTime) : 1.0f;
        if (LoadingFillImage* fill = m_LoadingFillImage.Get()) fill->fillAmount = fraction;
        if (elapsed >= scene.m_LoadingTime) break;
    }
    engine().scenes().LoadScene(scene.m_SceneName);
}
