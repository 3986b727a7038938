/*
 * Turns the JSON settings record into a ConfigAdminModel and picks the active profile from it.
 * FromJson fills a local model field by field through Read and hands it over only when the whole
 * record was read, so a caller never gets a half-filled one. Profile looks up the chosen entry on
 * each call.
 */
#include "game/config/ConfigAdminModel.h"

#include <nlohmann/json.hpp>

const ConfigProfile& ConfigAdminModel::Profile() const {
    static const ConfigProfile none;
    // The sign is tested before the cast to size_t, where -1 would turn into a huge index. The
    // fallback is static because a reference to it leaves the function.
    if (ProfileIndex < 0 || ProfileIndex >= static_cast<int>(Profiles.size())) return none;
    return Profiles[static_cast<size_t>(ProfileIndex)];
}

namespace {
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    // An absent key and an explicit null both leave the default in place; a value of another type
    // makes get throw, which FromJson catches.
    if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}
}  // namespace

std::optional<ConfigAdminModel> ConfigAdminModel::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "the settings record is not a JSON object";
        return std::nullopt;
    }
    ConfigAdminModel m;
    try {
        Read(json, "Advanced", m.Advanced);
        Read(json, "ConfigUri", m.ConfigUri);
        Read(json, "ConfigFallbackUri", m.ConfigFallbackUri);
        Read(json, "ConfigMaxVersion", m.ConfigMaxVersion);
        Read(json, "ConfigVersion", m.ConfigVersion);
        Read(json, "ConfigModelMaxVersion", m.ConfigModelMaxVersion);
        Read(json, "UseLocalConfig", m.UseLocalConfig);
        Read(json, "UseLocalConfigModel", m.UseLocalConfigModel);
        Read(json, "ProfileIndex", m.ProfileIndex);
        for (const nlohmann::json& p : json.value("Profiles", nlohmann::json::array())) {
            ConfigProfile profile;
            Read(p, "Id", profile.Id);
            Read(p, "ConfigSpreadsheetId", profile.ConfigSpreadsheetId);
            Read(p, "ConfigModelSpreadsheetId", profile.ConfigModelSpreadsheetId);
            Read(p, "GoogleSpreadsheetCredentialFileUri", profile.GoogleSpreadsheetCredentialFileUri);
            Read(p, "S3Bucket", profile.S3Bucket);
            Read(p, "S3BucketRegionEndPoint", profile.S3BucketRegionEndPoint);
            Read(p, "S3CredentialFileUri", profile.S3CredentialFileUri);
            Read(p, "S3RuntimeCredentialFileUri", profile.S3RuntimeCredentialFileUri);
            // Entries are kept in document order, since ProfileIndex counts positions.
            m.Profiles.push_back(std::move(profile));
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a field of the settings record has the wrong type: ") + e.what();
        return std::nullopt;
    }
    return m;
}
