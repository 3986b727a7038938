/*
 * Builds the start-up scene from a JSON asset: a canvas with the loading view, its trail objects
 * and fill image, and a Preload component holding the scene table. Missing data never stops the
 * build, because each read has a default. The view and fill are made before Preload, which is then
 * pointed at them.
 */
#include "content/PreloadScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LoadingFillImage.h"
#include "game/flow/Preload.h"
#include "game/screens/LoadingView.h"

namespace content {

namespace {

using nlohmann::json;

json LoadPreloadData() {
    const auto text = rf::Resources::Current().LoadText("scenes/preload.json");
    // Missing text gives null and a syntax error gives a discarded value; neither is an object, so
    // one check catches both.
    json data = text ? json::parse(*text, nullptr, false) : json();
    if (!data.is_object()) {
        rf::Debug::LogError(
            "[PreloadScene] assets/scenes/preload.json is missing or not valid JSON; "
            "every cohort loads the scene \"Game\" at once");
        // Must be an object, since value() throws on null.
        return json::object();
    }
    return data;
}

LoadingSceneData ReadScene(const json& j) {
    LoadingSceneData d;
    // An empty entry therefore means the scene Game with a loading time of 0.
    d.m_SceneName = j.value("scene", std::string("Game"));
    d.m_LoadingTime = j.value("loadingTime", 0.0f);
    return d;
}

}  // namespace

void BuildPreloadScene(rf::Scene& scene) {
    const json data = LoadPreloadData();

    rf::GameObject* canvas = scene.CreateObject("Canvas");
    rf::GameObject* window = rf::GameObject::Create("LoadingView", &canvas->transform());
    auto* rect = window->AddComponent<rf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    window->AddComponent<rf::CanvasGroup>();
    auto* view = window->AddComponent<LoadingView>();
    const int trails = data.value("trails", 2);
    for (int i = 0; i < trails; ++i) {
        rf::GameObject* trail = rf::GameObject::Create("Trail" + std::to_string(i), &window->transform());
        // Trails start hidden; the view holds them in creation order.
        trail->SetActive(false);
        view->m_TrailParticles.emplace_back(trail);
    }
    rf::GameObject* fill = rf::GameObject::Create("LoadingFill", &window->transform());
    fill->AddComponent<rf::RectTransform>();
    auto* fillImage = fill->AddComponent<LoadingFillImage>();

    auto* preload = scene.CreateObject("Preload")->AddComponent<Preload>();
    preload->m_BaseLoadingData = ReadScene(data.value("base", json::object()));
    // value() returns a copy, which the loop keeps alive while it runs.
    for (const json& entry : data.value("cohorts", json::array())) {
        preload->m_LoadingScenes.push_back({ReadScene(entry), entry.value("cohort", std::string())});
    }
    preload->m_LoadingFillImage = fillImage;
    preload->m_MainCanvasWindow = view;
}

}  // namespace content
