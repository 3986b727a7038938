/*
 * Both ActivateTest overloads turn a number into a cohort name with CohortName and meet in Switch,
 * which sets the cohort and loads the active scene again.
 */
#include "game/config/ABTestManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "sdk/Gravlin.h"

std::string ABTestManager::CohortName(int cohort) {
    // The cases must match the values of Cohort, since the enum overload casts straight to this
    // number.
    switch (cohort) {
        case 0:
            return "Default";
        case 1:
            return "Hollow";
        case 2:
            return "GAME_T_ROAD";
        case 3:
            return "Base";
        default:
            return {};
    }
}

void ABTestManager::ActivateTest(int testIndex) {
    const int tests = static_cast<int>(Gravlin::GetAbTests().size());
    // With 3 tests, 1 and 2 pass and 3 does not. 0 is refused too, so Default is reached only
    // through the enum overload.
    if (testIndex <= 0 || testIndex >= tests) return;
    const std::string name = CohortName(testIndex);
    // The SDK may report more tests than there are names: with 6 tests, 4 is in range but has
    // none.
    if (name.empty()) {
        rf::Debug::LogWarning("[ABTestManager.ActivateTest] test " + std::to_string(testIndex) +
                              " has no cohort; add it to ABTestManager::Cohort");
        return;
    }
    Switch(name);
}

void ABTestManager::ActivateTest(Cohort cohort) {
    Switch(CohortName(static_cast<int>(cohort)));
}

void ABTestManager::Switch(const std::string& cohortName) {
    // Set before the reload, so the objects of the reloaded scene start under the new cohort.
    Gravlin::SetPlayerCohort(cohortName);
    rf::SceneManager& scenes = engine().scenes();
    scenes.LoadScene(scenes.activeScene().name());
}
