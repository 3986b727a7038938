#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// Kinds of item a layer may carry; the live-ops progression unlocks some of them.
enum class GamePlatformItemType : int32_t {
    Breakable = 0,
    Coin = 1,
    BoostPowerup = 2,
    ShieldPowerup = 3,
    FeverPowerup = 4,
    Boxer = 5,
    Rotator = 6,
    Wall = 7,
    BigWall = 8,
    Sticky = 9,
    SwitchPlatform = 10,
    Key = 11,
};

// The enumerator's name ("Breakable"), as data files write it.
const char* GamePlatformItemTypeName(GamePlatformItemType type);
// The kind named `name`, or nothing for an unknown name.
std::optional<GamePlatformItemType> ParseGamePlatformItemType(std::string_view name);
