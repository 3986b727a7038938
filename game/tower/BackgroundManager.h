#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/SingletonMB.h"

namespace rf {
class GameObject;
}

// Chooses the scene's background object. The control group keeps the scheme's own
// background; the GAME_NEW_BACKGROUNDS variant shows one of the authored backgrounds per
// group of `m_BackgroundPhaseCount` levels, cycling through them.
class BackgroundManager : public SingletonMB<BackgroundManager> {
public:
    // Authored: levels per background; must be positive (otherwise 1 is used, and logged).
    int m_BackgroundPhaseCount = 5;
    std::vector<rf::Ref<rf::GameObject>> m_Backgrounds;
    rf::Ref<rf::GameObject> m_ControlBackground;
    int m_CurrentBackgroundIndex = 0;

    // The background index of a level: (levelIndex / phaseCount) mod count (0 when empty).
    static int BackgroundIndexFor(int levelIndex, int phaseCount, int count);

protected:
    // Shows the control background, or in the variant the level's background. Runs after
    // the ball woke, so its A/B variant is known.
    void OnFirstEnable() override;
};
