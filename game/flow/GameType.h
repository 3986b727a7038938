#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The player's A/B variant, chosen from the cohort name.
enum class GameType : int32_t {
    GAME_NORMAL = 0,
    GAME_END_INTERSTITIAL = 1,
    GAME_RV_SKIP_LEVEL = 2,
    GAME_CAMERA_ANGLE = 3,
    GAME_NEW_BACKGROUNDS = 4,
    GAME_WHEEL_OF_FORTUNE = 5,
    GAME_FORCED_AD_NO_ONBOARDING = 6,
    GAME_ONBOARDING_AD = 7,
    GAME_FORCED_AD_ONBOARDING = 8,
    GAME_LOADING = 9,
    GAME_COIN_MULTIPLIER = 10,
    GAME_NEW_UI = 11,
    GAME_HONKLE = 12,
    GAME_HONKLE_2 = 13,
};

// "GAME_NORMAL", ...
const char* GameTypeName(GameType type);
// The member whose name equals the text, ignoring case; nothing when none does.
std::optional<GameType> ParseGameType(const std::string& name);
