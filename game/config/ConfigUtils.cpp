/*
 * Converts configuration values between text and typed form, and loads the settings record. Text
 * goes through one strict converter; when that refuses, the public functions log a warning and
 * return the type's default with a false flag. The way back flattens a value, an array or record
 * references into one comma-separated string. Loading reads the record from the engine's resources
 * and then lays address overrides over it, so overrides must be set before the load that should
 * use them.
 */
#include "game/config/ConfigUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigPaths.h"

std::string ConfigUtils::GetCachedConfigFileUri(int version) {
    return ConfigPaths::CachedConfigFile(version);
}

std::string ConfigUtils::GetStreamingAssetConfigFileUri(int version) {
    return ConfigPaths::ShippedConfigFile(version);
}

namespace {

// Converts the whole text or nothing; an empty result means the text does not fit the type.
std::optional<ConfigValue> Convert(ConfigValueType type, const std::string& text) {
    switch (type) {
        case ConfigValueType::Bool: {
            // Case is ignored, so "TRUE" is true, but "1", "yes" and text with surrounding spaces
            // are refused.
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (lower == "true") return ConfigValue(true);
            if (lower == "false") return ConfigValue(false);
            return std::nullopt;
        }
        case ConfigValueType::Int: {
            int32_t v = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars stops at the first character it cannot use, so the end pointer must be
            // compared too: "12a" parses 12 but is refused for the leftover "a". "2147483648"
            // fails with an out-of-range error, and a leading space or plus sign is not accepted.
            if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
            return ConfigValue(v);
        }
        case ConfigValueType::Float: {
            float v = 0.0f;
            // Unlike strtof, from_chars ignores the locale, so the decimal separator is a point on
            // every device. "1.5" and "1e3" convert, "1,5" does not.
            const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
            return ConfigValue(v);
        }
        case ConfigValueType::String:
            return ConfigValue(text);
    }
    return std::nullopt;
}

ConfigValue DefaultOf(ConfigValueType type) {
    switch (type) {
        case ConfigValueType::Bool:
            return false;
        case ConfigValueType::Int:
            return int32_t{0};
        case ConfigValueType::Float:
            return 0.0f;
        case ConfigValueType::String:
            break;
    }
    return std::string();
}

// The match is case-sensitive and any other name counts as a string. "Int" with the text "5"
// therefore yields the string "5" and a true flag, without a warning.
ConfigValueType TypeOfName(const std::string& typeName) {
    if (typeName == "bool") return ConfigValueType::Bool;
    if (typeName == "int") return ConfigValueType::Int;
    if (typeName == "float") return ConfigValueType::Float;
    return ConfigValueType::String;
}

const char* NameOfType(ConfigValueType type) {
    switch (type) {
        case ConfigValueType::Bool:
            return "bool";
        case ConfigValueType::Int:
            return "int";
        case ConfigValueType::Float:
            return "float";
        case ConfigValueType::String:
            break;
    }
    return "string";
}

}  // namespace

// The flag tells a real value from a fallback: "0" as an int gives 0 and true, "abc" gives 0 and
// false.
std::pair<ConfigValue, bool> ConfigUtils::GetConfigTypedValue(const std::string& typeName, const std::string& text) {
    const ConfigValueType type = TypeOfName(typeName);
    if (auto v = Convert(type, text)) return {*v, true};
    rf::Debug::LogWarning("[ConfigUtils.GetConfigTypedValue] stringValue " + text + " is not of type " + typeName);
    return {DefaultOf(type), false};
}

std::pair<ConfigValue, bool> ConfigUtils::GetConfigTypedValue(ConfigValueType type, const std::string& text) {
    if (auto v = Convert(type, text)) return {*v, true};
    rf::Debug::LogWarning("[ConfigUtils.GetConfigTypedValue] stringValue " + text + " is not of type " +
                          NameOfType(type));
    return {DefaultOf(type), false};
}

// The two flags, not the value, choose the expected alternative of the variant. A flagged value
// that holds something else logs a warning and becomes an empty string.
std::string ConfigUtils::FieldToStringValue(const ConfigFieldValue& value, bool isArray, bool isIConfigModelReference) {
    auto join = [](const std::vector<std::string>& parts) {
        std::string out;
        // The comma goes before every part but the first, so 1, 2, 3 becomes "1,2,3" and an empty
        // list becomes an empty string.
        for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
        return out;
    };
    if (isArray && isIConfigModelReference) {
        const auto* refs = std::get_if<std::vector<std::shared_ptr<IConfigModel>>>(&value);
        if (!refs) {
            // Tells the two mistakes apart for the log: an array of plain values is at least an
            // array, anything else is not.
            const bool array = std::holds_alternative<std::vector<ConfigValue>>(value);
            rf::Debug::LogWarning(array ? "[ConfigUtils.ToStringValue] value marked as config model reference was not "
                                          "config model reference"
                                        : "[ConfigUtils.ToStringValue] value marked as array was not array");
            return "";
        }
        std::vector<std::string> ids;
        // Null references are skipped without leaving a gap, so a, null, b becomes "a,b" and
        // positions in the text can differ from those in the array.
        for (const auto& r : *refs)
            if (r) ids.push_back(r->Id());
        return join(ids);
    }
    if (isArray) {
        const auto* values = std::get_if<std::vector<ConfigValue>>(&value);
        if (!values) {
            rf::Debug::LogWarning("[ConfigUtils.ToStringValue] value marked as array was not array");
            return "";
        }
        std::vector<std::string> texts;
        for (const auto& v : *values) texts.push_back(ConfigValueToString(v));
        return join(texts);
    }
    if (isIConfigModelReference) {
        const auto* ref = std::get_if<std::shared_ptr<IConfigModel>>(&value);
        if (!ref) {
            rf::Debug::LogWarning(
                "[ConfigUtils.ToStringValue] value marked as config model reference was not config model reference");
            return "";
        }
        return *ref ? (*ref)->Id() : "";
    }
    if (const auto* plain = std::get_if<ConfigValue>(&value)) return ConfigValueToString(*plain);
    // Reached when an unflagged value holds an array or a reference; unlike the flagged cases,
    // this logs nothing.
    return "";
}

// Both addresses are replaced together, and an empty one counts as not set. Records returned by an
// earlier load do not change.
void ConfigUtils::SetUriOverrides(std::string configUri, std::string configFallbackUri) {
    s_ConfigUriOverride = std::move(configUri);
    s_ConfigFallbackUriOverride = std::move(configFallbackUri);
}

std::optional<ConfigAdminModel> ConfigUtils::LoadRuntimeConfigModel() {
    rf::Engine* engine = rf::Engine::Current();
    const std::string file = std::string("config/") + ConfigPaths::AdminModelResource + ".json";
    // Without a running engine there are no resources to read, which is reported like a missing
    // file.
    std::optional<std::string> text = engine ? engine->resources().LoadText(file) : std::nullopt;
    if (!text) {
        rf::Debug::LogError("[ConfigUtils.LoadRuntimeConfigModel] missing resource " +
                            std::string(ConfigPaths::AdminModelResource) + " (ship " + file + " in the assets folder)");
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw; the
    // error branch below checks for it to choose its message.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    std::string error;
    std::optional<ConfigAdminModel> model = ConfigAdminModel::FromJson(json, error);
    if (!model) {
        rf::Debug::LogError("[ConfigUtils.LoadRuntimeConfigModel] " + file + ": " +
                            (json.is_discarded() ? std::string("not valid JSON") : error));
        return std::nullopt;
    }
    // getenv returns null for an unset variable, which must not reach the std::string constructor.
    // Unset and empty variables are thus treated alike.
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    // An address set in code wins over the environment, which wins over the one in the resource.
    const std::string uri = !s_ConfigUriOverride.empty() ? s_ConfigUriOverride : env("RINGFALL_CONFIG_URI");
    const std::string fallback =
        !s_ConfigFallbackUriOverride.empty() ? s_ConfigFallbackUriOverride : env("RINGFALL_CONFIG_FALLBACK_URI");
    // Each address is overridden on its own, so setting one keeps the record's value for the
    // other. This comes last, so a valid resource is required even when both are overridden.
    if (!uri.empty()) model->ConfigUri = uri;
    if (!fallback.empty()) model->ConfigFallbackUri = fallback;
    return model;
}
