#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "game/config/ABTManager.h"
#include "game/config/ConfigModelManager.h"

namespace rftest {

// A fresh folder under the test temp folder, removed with everything in it.
class ConfigTempFolder {
public:
    ConfigTempFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "rf-config-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        m_Path = pattern;
    }
    ~ConfigTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    ConfigTempFolder(const ConfigTempFolder&) = delete;
    ConfigTempFolder& operator=(const ConfigTempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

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
inline std::string Model(const std::string& sheets) {
    return "[" + sheets + "]";
}

}  // namespace rftest
