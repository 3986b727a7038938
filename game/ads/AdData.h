#pragma once
#include "game/flow/GameType.h"

// Interstitial settings of one A/B variant.
struct AdData {
    // No interstitial while the level index is below this.
    int m_OnBoardingMaxLevel = 0;
    // Interstitials ignore the SDK's pacing.
    bool m_ForceAd = false;
};

struct AdsABTest {
    AdData m_AdData;
    GameType m_GameType = GameType::GAME_NORMAL;
};
