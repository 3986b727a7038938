#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/flow/LoadingData.h"
#include "game/flow/LoadingFillImage.h"
#include "game/flow/LoadingSceneData.h"

class LoadingView;

// The start-up of the "Preload" scene: brings up the remote configuration (then the config
// model and the A/B groups), shows the loading screen and loads the game scene of the
// player's cohort. Download failures are reported and never stop the start.
class Preload : public rf::Component {
public:
    std::vector<LoadingData> m_LoadingScenes;  // per-cohort choices, first match wins
    LoadingSceneData m_BaseLoadingData;        // when no cohort entry matches
    rf::Ref<LoadingFillImage> m_LoadingFillImage;
    rf::Ref<LoadingView> m_MainCanvasWindow;
    rf::RoutineHandle m_LoadingTween;  // the delayed scene load of a cohort match

protected:
    // When first enabled: initialises the configuration, or goes straight to the scene
    // choice when it already is.
    void OnFirstEnable() override;

private:
    void OnConfigManagerInit();
    void OnConfigManagerError(const std::string& error);
    void OnConfigModelManagerInit();
    void OnConfigModelManagerError(const std::string& error);
    void BootstrapComplete();
    rf::Routine LoadAfterDelay(LoadingSceneData scene);

    rf::Subscription m_ConfigInit;
    rf::Subscription m_ConfigError;
    rf::Subscription m_ModelInit;
    rf::Subscription m_ModelError;
    bool m_Completed = false;
};
