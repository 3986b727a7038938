#include "content/GameScene.h"

#include <nlohmann/json.hpp>

#include "content/BallContent.h"
#include "content/ButtonBinding.h"
#include "content/GameSounds.h"
#include "content/GameScreens.h"
#include "content/GameVisuals.h"
#include "content/PreloadScene.h"
#include "content/TowerContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/TorvoAdsManager.h"
#include "game/ads/TorvoAnalyticsManager.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "game/features/challenges/ChallengeManager.h"
#include "game/flow/TaskManager.h"
#include "game/features/chests/ChestPanelView.h"
#include "game/features/trophyroad/TrophiesRoadManager.h"
#include "game/flow/CheckAndStartCorrectScene.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/PoolManager.h"
#include "game/screens/FailureView.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/ProgressBarView.h"
#include "game/screens/SuccessView.h"
#include "game/shop/SkinManager.h"
#include "game/tower/Base.h"
#include "game/tower/BonusModeManager.h"
#include "game/screens/UI.h"
#include "game/tower/MainCamera.h"
#include "game/tower/mc.h"

namespace content {

namespace {

using nlohmann::json;

// The authored numbers of the scene; missing or broken data falls back to defaults with a
// log line, so the game always starts.
json LoadSceneData() {
    const auto text = rf::Resources::Current().LoadText("scenes/game.json");
    if (!text) {
        rf::Debug::LogWarning("[GameScene] assets/scenes/game.json is missing; using built-in defaults");
        return json::object();
    }
    json data = json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        rf::Debug::LogError("[GameScene] assets/scenes/game.json is not valid JSON; using built-in defaults");
        return json::object();
    }
    return data;
}

glm::vec3 ReadVec3(const json& j, glm::vec3 def) {
    if (!j.is_array() || j.size() != 3) return def;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

AdData ReadAdData(const json& j) {
    AdData d;
    d.m_OnBoardingMaxLevel = j.value("onBoardingMaxLevel", 0);
    d.m_ForceAd = j.value("forceAd", false);
    return d;
}

}  // namespace

void BuildGameScene(rf::Scene& scene) { BuildGameScene(scene, std::make_shared<const TowerData>(LoadTowerData())); }

void BuildGameScene(rf::Scene& scene, const std::shared_ptr<const TowerData>& towerData) {
    const json data = LoadSceneData();
    const json views = data.value("views", json::object());

    rf::GameObject* managers = scene.CreateObject("Managers");
    // Back to the start-up when the scene was opened without it.
    managers->AddComponent<CheckAndStartCorrectScene>();
    managers->AddComponent<TorvoAnalyticsManager>();
    auto* ads = managers->AddComponent<TorvoAdsManager>();
    const json adsData = data.value("ads", json::object());
    ads->m_BaseAdData = ReadAdData(adsData.value("base", json::object()));
    for (const json& v : adsData.value("variants", json::array())) {
        if (auto type = ParseGameType(v.value("gameType", ""))) ads->m_AdsDatas.push_back({ReadAdData(v), *type});
    }
    managers->AddComponent<FSMManager>();
    GameManager* game = managers->AddComponent<GameManager>();
    scene.CreateObject("PoolManager")->AddComponent<PoolManager>();
    scene.CreateObject("TrophyRoad")->AddComponent<TrophiesRoadManager>();

    auto* skins = scene.CreateObject("SkinManager")->AddComponent<SkinManager>();
    skins->m_BaseCoinCount = data.value("skins", json::object()).value("baseCoinCount", 0);

    // The look: colour schemes, shared materials and backgrounds, made before the tower
    // so that its layers are drawn with them.
    GameVisuals& visuals = BuildSceneLook(scene, LoadColourData());

    // The tower, the ball and the camera.
    rf::GameObject* tower = scene.CreateObject("Tower");
    SetUpTower(*tower, *tower->AddComponent<Base>(), towerData);
    scene.CreateObject("BonusMode")->AddComponent<BonusModeManager>();
    // The main UI controller (its click plays when the sound switch is pressed) and the
    // interface sounds: the win jingle and the buttons' click.
    rf::GameObject* ui = scene.CreateObject("UI");
    ui->AddComponent<UI>();
    auto* clickSound = ui->AddComponent<rf::AudioSource>();
    clickSound->SetClip("sounds/click.wav");
    rf::GameObject* winObject = rf::GameObject::Create("WinSound", &ui->transform());
    auto* winSound = winObject->AddComponent<rf::AudioSource>();
    winSound->SetClip("sounds/win.wav");
    auto* sounds = ui->AddComponent<GameSounds>();
    sounds->win = winSound;
    sounds->click = clickSound;
    rf::GameObject* ball = scene.CreateObject("Ball");
    mc* ballController = ball->AddComponent<mc>();
    const json ballData = data.value("ball", json::object());
    ball->transform().SetPosition(ReadVec3(ballData.value("position", json()), {0.0f, 10.0f, -3.75f}));
    rf::GameObject* camera = scene.CreateObject("Main Camera");
    const json cameraData = data.value("camera", json::object());
    auto* mainCamera = camera->AddComponent<MainCamera>();
    mainCamera->Yoffset = cameraData.value("yOffset", mainCamera->Yoffset);
    mainCamera->m_YAngleOffset = cameraData.value("yAngleOffset", mainCamera->m_YAngleOffset);
    mainCamera->m_BaseCameraEulerRotation =
        ReadVec3(cameraData.value("angleVariantEulers", json()), mainCamera->m_BaseCameraEulerRotation);
    mainCamera->m_ReviveOffset = ReadVec3(cameraData.value("reviveOffset", json()), mainCamera->m_ReviveOffset);
    camera->transform().SetPosition({0.0f, ball->transform().position().y + mainCamera->Yoffset, -50.0f});
    // Drawing: the ball's mesh, the column and marker, the camera's lens.
    LensSettings lens;
    lens.fieldOfView = cameraData.value("fieldOfView", lens.fieldOfView);
    lens.nearClipPlane = cameraData.value("nearClipPlane", lens.nearClipPlane);
    lens.farClipPlane = cameraData.value("farClipPlane", lens.farClipPlane);
    // The lens rides on the followed rig, nearer the tower and tilted further down than the
    // rig itself: the follow rule moves the rig, the lens only frames the shot.
    rf::GameObject* lensObject = rf::GameObject::Create("Lens", &camera->transform());
    const json lensData = cameraData.value("lens", json::object());
    lensObject->transform().SetLocalPosition(ReadVec3(lensData.value("localPosition", json()), glm::vec3(0.0f)));
    lensObject->transform().SetLocalEulerAngles(ReadVec3(lensData.value("localEulers", json()), glm::vec3(0.0f)));
    DressSceneObjects(visuals, *tower, *ball, *lensObject, ballData.value("radius", 0.5f), lens);

    // The screens: a canvas drawn over the tower and the event system that routes taps.
    scene.CreateObject("EventSystem")->AddComponent<rf::EventSystem>();
    rf::GameObject* canvas = scene.CreateObject("Canvas");
    const GameScreens screens = BuildGameScreens(*canvas, views.value("fadeIn", 0.3f), views.value("fadeOut", 0.3f));
    MainMenuView* menu = screens.menu;
    SuccessView* success = screens.success;
    FailureView* failure = screens.failure;

    // The ball's body, effects, HUD texts and popups; the world's gravity before any level
    // task changes it.
    SetUpBall(*ball, *ballController, *canvas, ballData);
    PlaceBallHud(*ballController, screens);
    DressBall(visuals, *ball, ballData.value("radius", 0.5f));
    rf::Physics::gravity = ReadVec3(data.value("physics", json::object()).value("gravity", json()), {0.0f, -140.0f, 0.0f});

    rf::GameObject* chestPanel = rf::GameObject::Create("ChestPanel", &canvas->transform());
    chestPanel->AddComponent<ChestPanelView>();

    // Wiring of the controls, as the scene authors it.
    rf::GameObject* wiring = scene.CreateObject("Wiring");
    rf::Ref<GameManager> gameRef(game);
    rf::Ref<FailureView> failureRef(failure);
    wiring->AddComponent<ButtonBinding>(menu->m_PlayButton.Get(), [gameRef] {
        if (gameRef) gameRef->OnPlayClicked();
    });
    wiring->AddComponent<ButtonBinding>(success->m_ContinueButton.Get(), [gameRef] {
        if (gameRef) gameRef->RestartGame();
    });
    wiring->AddComponent<ButtonBinding>(failure->m_RestartButton.Get(), [failureRef] {
        if (failureRef) failureRef->Restart();
    });
}

void RegisterGame(rf::Engine& engine) {
    // The start-up scene comes first: build index 0 is where a relaunch goes.
    engine.scenes().RegisterScene(kPreloadScene, BuildPreloadScene);
    // The tower's data is read once; every load of the game scene builds from it.
    auto towerData = std::make_shared<const TowerData>(LoadTowerData());
    for (const auto& [name, layer] : towerData->layers) {
        engine.resources().RegisterTemplate("tower/" + name, MakeLayerTemplate(towerData, name));
    }
    // The run-long managers the ball reports to.
    engine.resources().RegisterTemplate("TaskManager", rf::Template{"TaskManager", [](rf::GameObject& root) {
                                            root.AddComponent<TaskManager>();
                                        }});
    engine.resources().RegisterTemplate("ChallengeManager", rf::Template{"ChallengeManager", [](rf::GameObject& root) {
                                            root.AddComponent<ChallengeManager>();
                                        }});
    engine.scenes().RegisterScene(kGameScene, [towerData](rf::Scene& scene) { BuildGameScene(scene, towerData); });
}

}  // namespace content
