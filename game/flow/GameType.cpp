/*
 * Converts between variants and their names through one table, so both directions agree on the
 * spelling.
 */
#include "game/flow/GameType.h"

#include <algorithm>
#include <cctype>

namespace {
// The position is the enum value: entry 5 must be the name of value 5. A new variant needs its
// name at the matching index.
constexpr const char* kNames[] = {"GAME_NORMAL",
                                  "GAME_END_INTERSTITIAL",
                                  "GAME_RV_SKIP_LEVEL",
                                  "GAME_CAMERA_ANGLE",
                                  "GAME_NEW_BACKGROUNDS",
                                  "GAME_WHEEL_OF_FORTUNE",
                                  "GAME_FORCED_AD_NO_ONBOARDING",
                                  "GAME_ONBOARDING_AD",
                                  "GAME_FORCED_AD_ONBOARDING",
                                  "GAME_LOADING",
                                  "GAME_COIN_MULTIPLIER",
                                  "GAME_NEW_UI",
                                  "GAME_HONKLE",
                                  "GAME_HONKLE_2"};

// Sizes are compared first, so std::equal cannot run past the shorter text; the casts keep
// negative chars out of std::tolower.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    const std::string bs(b);
    return a.size() == bs.size() && std::equal(a.begin(), a.end(), bs.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

const char* GameTypeName(GameType type) {
    // A negative value wraps to a huge index and fails the range check below.
    const auto i = static_cast<size_t>(type);
    return i < std::size(kNames) ? kNames[i] : "UNKNOWN";
}

std::optional<GameType> ParseGameType(const std::string& name) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (EqualsIgnoreCase(name, kNames[i])) return static_cast<GameType>(i);
    }
    return std::nullopt;
}
