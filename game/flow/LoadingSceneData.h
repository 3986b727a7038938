#pragma once
#include <string>

// An authored scene choice of the start-up: the scene and how long the loading screen
// shows before it loads (real seconds).
struct LoadingSceneData {
    float m_LoadingTime = 0.0f;
    std::string m_SceneName;
};
