#pragma once
#include "game/flow/LoadingSceneData.h"

// An authored pair of scene choices (kept with the start-up data; the start-up does not read it).
struct LoadingScenes {
    LoadingSceneData m_NewSceneData;
    LoadingSceneData m_LastSceneData;
};
