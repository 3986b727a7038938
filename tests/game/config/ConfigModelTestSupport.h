#pragma once
#include <string>

#include "engine/core/Debug.h"
#include "game/config/ABTManager.h"
#include "game/config/ConfigModelManager.h"

namespace rftest {

// Resets the static model and A/B state around each test and captures the log.
struct ConfigModelScope {
    ConfigModelScope() { Reset(); }
    ~ConfigModelScope() { Reset(); }
    static void Reset() {
        ConfigModelManager::Clear();
        ABTManager::Initialised = false;
        ABTManager::UserActiveGroups.clear();
        ABTManager::UserActiveGroupIds.clear();
        ABTManager::Values.clear();
        ABTManager::UserActiveOverrides.clear();
    }
    rf::LogCapture log;
};

// A model document of one sheet with the given items (a JSON array text).
inline std::string Sheet(const std::string& name, const std::string& items) {
    return R"({"name":")" + name + R"(","structure":{"id":"string"},"items":)" + items + "}";
}
inline std::string Model(const std::string& sheets) { return "[" + sheets + "]"; }

}  // namespace rftest
