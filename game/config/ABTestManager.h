#pragma once
#include <string>

#include "engine/core/Component.h"

// Forces a cohort on a test device: sets the SDK's player cohort and reloads the scene.
class ABTestManager : public rf::Component {
public:
    enum class Cohort { Default = 0, Hollow = 1, GAME_T_ROAD = 2, Base = 3 };

    // The cohort with the number, when 0 < testIndex < the number of A/B tests the SDK
    // reports; other numbers are ignored.
    void ActivateTest(int testIndex);
    void ActivateTest(Cohort cohort);

    // "Default", "Hollow", "GAME_T_ROAD", "Base"; "" for a number without a member.
    static std::string CohortName(int cohort);

private:
    void Switch(const std::string& cohortName);
};
