/*
 * Holds the config model's record types in one list that is filled on first use and can grow
 * later. Both lookups walk it from the front and return pointers into it, which stay valid because
 * a deque does not move its elements when one is appended.
 */
#include "game/config/ConfigModelTypeRegistry.h"

#include "game/config/CMABTGroup.h"
#include "game/config/CMABTOverride.h"
#include "game/config/CMABTValue.h"
#include "game/config/CMBonusWheelReward.h"
#include "game/config/CMChestReward.h"
#include "game/config/CMConfigValue.h"
#include "game/config/CMDailyReward.h"
#include "game/config/CMGamePieces.h"
#include "game/config/CMReward.h"
#include "game/config/CMWheelReward.h"
#include "game/config/ConfigModelTypeRegistration.h"

std::deque<ConfigModelTypeInfo>& ConfigModelTypeRegistry::Types() {
    // The game's own record types; the group comes first: the value and override sheets refer to it.
    static std::deque<ConfigModelTypeInfo> types{
        MakeConfigModelType<CMABTGroup>(),    MakeConfigModelType<CMABTOverride>(),
        MakeConfigModelType<CMABTValue>(),    MakeConfigModelType<CMBonusWheelReward>(),
        MakeConfigModelType<CMChestReward>(), MakeConfigModelType<CMConfigValue>(),
        MakeConfigModelType<CMDailyReward>(), MakeConfigModelType<CMGamePieces>(),
        MakeConfigModelType<CMReward>(),      MakeConfigModelType<CMWheelReward>(),
    };
    return types;
}

const std::deque<ConfigModelTypeInfo>& ConfigModelTypeRegistry::All() {
    return Types();
}

const ConfigModelTypeInfo& ConfigModelTypeRegistry::Add(ConfigModelTypeInfo info) {
    // The full name is the key: a second info with the same name is dropped, even if its fields
    // differ, and the caller gets the first entry.
    if (const ConfigModelTypeInfo* existing = Find(info.fullName)) return *existing;
    return Types().emplace_back(std::move(info));
}

const ConfigModelTypeInfo* ConfigModelTypeRegistry::Find(const std::string& fullName) {
    for (const auto& t : All())
        if (t.fullName == fullName) return &t;
    return nullptr;
}

// Compares addresses, so only the very ReflectedType object an entry was built from is found.
const ConfigModelTypeInfo* ConfigModelTypeRegistry::Find(const ReflectedType* reflected) {
    for (const auto& t : All())
        if (t.reflected == reflected) return &t;
    return nullptr;
}
