#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/config/ConfigProfile.h"

// The configuration's settings record, shipped as the resource "ConfigAdminModel"
// (assets/config/ConfigAdminModel.json). Its values belong to each build.
struct ConfigAdminModel {
    bool Advanced = false;
    std::string ConfigUri;          // primary pattern: {0} bucket, {1} configuration version
    std::string ConfigFallbackUri;  // fallback pattern, same placeholders
    int ConfigMaxVersion = 1;
    int ConfigVersion = 1;
    int ConfigModelMaxVersion = 1;
    bool UseLocalConfig = false;
    bool UseLocalConfigModel = false;
    std::vector<ConfigProfile> Profiles;
    int ProfileIndex = 0;

    // Profiles[ProfileIndex], or an empty profile when the index is out of range.
    const ConfigProfile& Profile() const;

    // The record from its JSON form; missing keys keep their defaults, a wrong type is an error.
    static std::optional<ConfigAdminModel> FromJson(const nlohmann::json& json, std::string& error);
};
