#pragma once
#include <string>

#include "game/flow/LoadingSceneData.h"

// One per-cohort entry of the start-up's scene table.
struct LoadingData {
    LoadingSceneData m_LoadingScene;
    std::string m_CohortID;  // a cohort name as Gravlin::GetPlayerCohort returns it
};
