/*
 * Maps item kinds to names and back through one shared table.
 */
#include "game/tower/GamePlatformItemType.h"

#include <array>

namespace {
// Each name must sit at its enum value: Boxer is 5, the sixth entry.
constexpr std::array<const char*, 12> kNames = {"Breakable", "Coin",    "BoostPowerup", "ShieldPowerup",
                                                "FeverPowerup", "Boxer", "Rotator",      "Wall",
                                                "BigWall",   "Sticky",  "SwitchPlatform", "Key"};
}

const char* GamePlatformItemTypeName(GamePlatformItemType type) {
    const auto i = static_cast<size_t>(type);
    // A negative value casts to a huge index, so it gives "Unknown".
    return i < kNames.size() ? kNames[i] : "Unknown";
}

std::optional<GamePlatformItemType> ParseGamePlatformItemType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, including case.
        if (name == kNames[i]) return static_cast<GamePlatformItemType>(i);
    }
    return std::nullopt;
}
