#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/config/ConfigAdminModel.h"
#include "game/config/ConfigValue.h"
#include "game/config/IConfigModel.h"

// A model field as FieldToStringValue sees it: a plain value, an array of values, a record
// reference or an array of references (a null reference is an empty cell).
using ConfigFieldValue = std::variant<std::monostate, ConfigValue, std::vector<ConfigValue>,
                                      std::shared_ptr<IConfigModel>, std::vector<std::shared_ptr<IConfigModel>>>;

// Conversions and files of the configuration (static).
class ConfigUtils {
public:
    // The cached configuration file of the version (data folder + "ConfigCache/config_{0}.json").
    static std::string GetCachedConfigFileUri(int version);
    // The shipped configuration of the version (streaming folder + "Data/Config/config_{0}.json").
    static std::string GetStreamingAssetConfigFileUri(int version);

    // The text converted by the type name ("bool", "int", "float", else text) and whether
    // it converted; a failure logs a warning and gives the type's default.
    static std::pair<ConfigValue, bool> GetConfigTypedValue(const std::string& typeName, const std::string& text);
    // The same by run-time type.
    static std::pair<ConfigValue, bool> GetConfigTypedValue(ConfigValueType type, const std::string& text);

    // A model field written as its cell text: a value's text, array texts joined with ",",
    // a reference's id, the ids of non-empty references joined with ","; a value of another
    // shape than announced logs a warning and gives "".
    static std::string FieldToStringValue(const ConfigFieldValue& value, bool isArray, bool isIConfigModelReference);

    // The settings record from the resource "ConfigAdminModel", with the download patterns
    // replaced by the overrides (SetUriOverrides first, else RINGFALL_CONFIG_URI and
    // RINGFALL_CONFIG_FALLBACK_URI); none (logged) when the resource is missing or broken.
    static std::optional<ConfigAdminModel> LoadRuntimeConfigModel();
    // Deployment and test overrides of the two patterns ("" keeps the record's or the
    // environment's value).
    static void SetUriOverrides(std::string configUri, std::string configFallbackUri);

private:
    static inline std::string s_ConfigUriOverride;
    static inline std::string s_ConfigFallbackUriOverride;
};
