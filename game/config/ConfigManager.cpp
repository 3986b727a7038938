/*
 * Loads the configuration through a chain of routines and keeps the result in one static property
 * map. Init reads the settings record, LoadConfig fixes the version and the addresses,
 * LoadRemoteConfig runs once per address, and LoadLocalConfig follows when none of them gave
 * usable text. Whatever the source, usable text ends in Accept, which caches it, fills the map and
 * raises OnInit. The typed getters read that map, so before loading has finished they find only
 * what was set by hand.
 */
#include "game/config/ConfigManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "game/config/ConfigPaths.h"
#include "game/config/ConfigUtils.h"
#include "game/config/LzfCodec.h"
#include "game/config/ConfigFiles.h"
#include "game/flow/RoutineManager.h"

namespace fs = std::filesystem;

namespace {

// The text of a JSON item as the type conversion reads it.
std::string ItemText(const nlohmann::json& value) {
    // A string is taken without its JSON quotes, while other values keep their JSON form: "12" and
    // 12 both give 12, and [1,2] gives [1,2].
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace

void ConfigManager::Init() {
    rf::Debug::Log("<color=cyan>[ConfigManager:Init] message</color>");
    // A failure here is only logged, because the configuration can still be downloaded or read
    // from the shipped copy without a cache.
    std::error_code ec;
    fs::create_directories(ConfigPaths::ConfigCacheFolder(), ec);
    if (ec) {
        rf::Debug::LogError("[ConfigManager.Init] cannot create the config cache folder " +
                            ConfigPaths::ConfigCacheFolder() + ": " + ec.message() + " (check --data-dir)");
    }
    std::optional<ConfigAdminModel> model = ConfigUtils::LoadRuntimeConfigModel();
    if (!model) {
        // The record is required; without it there is nothing to download or read.
        OnError.Raise("missing ConfigAdminModel resource");
        return;
    }
    adminModel = std::move(*model);
    LoadConfig();
}

void ConfigManager::LoadConfig() {
    rf::Debug::Log("<color=cyan>[ConfigManager:LoadConfig] vsrsion " + std::to_string(adminModel.ConfigVersion) +
                   "</color>");
    // The version is set before the routine starts because the cached and the shipped file are
    // both looked up by it.
    s_Version = adminModel.ConfigVersion;
    const std::string bucket = adminModel.Profile().S3Bucket;
    const std::string version = std::to_string(s_Version);
    // The order is the order of the attempts. Assigning the whole list also drops addresses left
    // from an earlier load.
    pendingConfigUris = {ConfigPaths::Format(adminModel.ConfigUri, bucket, version),
                         ConfigPaths::Format(adminModel.ConfigFallbackUri, bucket, version)};
    StartRoutine(LoadRemoteConfig());
}

void ConfigManager::StartRoutine(rf::Routine routine) {
    RoutineManager* runner = RoutineManager::Instance();
    if (!runner || !runner->StartExternalRoutine(std::move(routine))) {
        rf::Debug::LogError("[ConfigManager] no routine runner to load the config on (start an engine first)");
    }
}

// Tries one address per run. The address is removed from the list before the request, so each run
// leaves one fewer and the chain must end: with two addresses the first run leaves one, the second
// leaves none, and a second failure goes on to the local copies.
rf::Routine ConfigManager::LoadRemoteConfig() {
    rf::Debug::Log("<color=cyan>[ConfigManager:LoadRemoteConfig] message</color>");
    const std::string uri = pendingConfigUris.empty() ? std::string() : pendingConfigUris.front();
    if (!pendingConfigUris.empty()) pendingConfigUris.erase(pendingConfigUris.begin());
    rf::Debug::Log("[ConfigManager.LoadRemoteConfig] loading remote config from " + uri);

    rf::HttpClient* client = rf::HttpClient::Current();
    // Without a client nothing is sent, but the code below still moves on, so the chain reaches
    // the local copies.
    if (!client) {
        rf::Debug::LogWarning("[ConfigManager.LoadRemoteConfig] no HTTP client (create an rf::HttpClient)");
    } else {
        rf::HttpRequestSpec spec;
        spec.url = uri;
        spec.timeoutSeconds = RemoteTimeoutSeconds;
        // This caps the compressed body at 16 MiB; the decompressed text has its own cap of 64 MiB
        // below, as a small body can expand far beyond its size.
        spec.maxBodyBytes = MaxDownloadBytes;
        std::shared_ptr<rf::HttpRequest> request = client->Send(std::move(spec));
        co_await rf::WaitForRequest(request);
        if (request->isNetworkError() || request->isHttpError()) {
            rf::Debug::LogWarning("[ConfigManager.LoadRemoteConfig] " + request->error());
        } else {
            std::string text;
            if (!request->body().empty()) {
                std::string error;
                // A body that does not decompress counts as an empty one.
                if (auto plain = LzfCodec::Decompress(request->body(), error, MaxConfigTextBytes)) {
                    text = std::move(*plain);
                } else {
                    rf::Debug::LogWarning("[ConfigManager.LoadRemoteConfig] " + uri + ": " + error);
                }
            }
            if (text.empty()) {
                // Reached for an empty body as well as for one that failed to decompress, since
                // both leave the text empty.
                rf::Debug::LogError("[ConfigManager.LoadRemoteConfig] null or empty remote config data");
            } else if (auto parsed = ParseConfigData(text)) {
                Accept(text, std::move(*parsed));
                co_return;
            } else {
                // Unusable text never replaces a good cache: try the next source instead.
                rf::Debug::LogWarning("[ConfigManager.LoadRemoteConfig] unusable remote config from " + uri);
            }
        }
    }
    // Every failure above falls through to here; only an accepted configuration leaves earlier.
    if (!pendingConfigUris.empty()) {
        StartRoutine(LoadRemoteConfig());
    } else {
        rf::Debug::LogWarning("[ConfigManager.LoadRemoteConfig] falling back to local config");
        StartRoutine(LoadLocalConfig());
    }
}

rf::Routine ConfigManager::LoadLocalConfig() {
    rf::Debug::Log("<color=cyan>[ConfigManager:LoadLocalConfig] message</color>");
    const std::string cached = ConfigUtils::GetCachedConfigFileUri(s_Version);
    std::error_code ec;
    if (fs::exists(cached, ec)) {
        rf::Debug::Log("[ConfigManager.LoadLocalConfig] loading cached config");
        // A file that cannot be read becomes empty text and is treated like a damaged one.
        const std::string text = ReadWholeFile(cached).value_or("");
        if (!text.empty()) {
            if (auto parsed = ParseConfigData(text)) {
                // Accept writes the same text back to the file it came from, which changes nothing
                // in its content.
                Accept(text, std::move(*parsed));
                co_return;
            }
        }
        // A damaged cache must not hide the shipped copy.
        rf::Debug::LogWarning("[ConfigManager.LoadLocalConfig] cached config " + cached +
                              " is unusable; using the shipped config");
    }
    rf::Debug::Log("[ConfigManager.LoadLocalConfig] loading local config");
    const std::string shipped = ConfigUtils::GetStreamingAssetConfigFileUri(s_Version);
    ShippedText read;
    // The routine is suspended until the read is done and the result lives in its frame, so the
    // reference passed stays valid.
    co_await ReadShippedText(shipped, MaxConfigTextBytes, read);
    if (!read.error.empty()) {
        FailLocal(read.missing ? "missing streaming assets config file" : read.error);
        co_return;
    }
    const std::string text = std::move(read.text);
    if (text.empty()) {
        FailLocal("null or empty streaming assets config data");
        co_return;
    }
    auto parsed = ParseConfigData(text);
    if (!parsed) {
        // Raised directly and not through FailLocal, because ParseConfigData has already logged
        // the reason.
        OnError.Raise("error processing config data");
        co_return;
    }
    // The shipped text is cached too, so a later start that gets no download finds it in the
    // cache.
    Accept(text, std::move(*parsed));
}

void ConfigManager::FailLocal(const std::string& message) {
    rf::Debug::LogError("[ConfigManager.LoadLocalConfig] " + message);
    OnError.Raise(message);
}

// A failed write is logged and nothing more: the configuration in memory is used all the same.
void ConfigManager::CacheConfigData(const std::string& text) {
    rf::Debug::Log("[ConfigManager.CacheConfigData] caching config data");
    const std::string path = ConfigUtils::GetCachedConfigFileUri(s_Version);
    const std::string error = WriteFileAtomically(path, text);
    if (!error.empty()) rf::Debug::LogError("[ConfigManager.CacheConfigData] " + error);
}

// The text must have been parsed already, since it is cached without another check. Properties are
// merged: a name in the new text replaces the old value, and a name missing from it keeps its
// earlier one. The map and the flag are set before the event so that listeners can read properties
// at once.
void ConfigManager::Accept(const std::string& text, ConfigMap parsed) {
    CacheConfigData(text);
    for (auto& [name, value] : parsed) configMap[name] = std::move(value);
    s_Initialised = true;
    OnInit.Raise();
}

// Merges like Accept but neither writes the cache, sets the initialised flag nor raises OnInit.
// The map is untouched when parsing fails.
bool ConfigManager::ProcessConfigData(const std::string& text) {
    auto parsed = ParseConfigData(text);
    if (!parsed) return false;
    for (auto& [name, value] : *parsed) configMap[name] = std::move(value);
    return true;
}

// Builds a separate map and leaves the shared one alone, so a caller can reject the text without
// losing what is loaded. A single bad property is skipped; only a wrong overall format fails the
// document.
std::optional<ConfigManager::ConfigMap> ConfigManager::ParseConfigData(const std::string& text) {
    rf::Debug::Log("<color=cyan>[ConfigManager:ProcessConfigData] message</color>");
    // A tree-map document keeps big configurations fast to parse (an insertion-ordered one
    // is quadratic in the number of keys); the parser callback notes the order of the
    // "items" keys, which is the order they are handled in.
    std::vector<std::string> itemOrder;
    std::string topKey;
    // Depth 1 is a key of the top object and depth 2 a key one level below. In
    // {"items":{"speed":5}} the key "items" sets topKey and "speed" is noted; keys under
    // "structure" also have depth 2 but fail the topKey test.
    auto noteKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key) {
            if (depth == 1) topKey = parsed.get<std::string>();
            if (depth == 2 && topKey == "items") itemOrder.push_back(parsed.get<std::string>());
        }
        // Returning true keeps the parsed element; false would drop it from the document.
        return true;
    };
    // The last argument turns exceptions off, so a syntax error gives a discarded document, which
    // is tested first below.
    const nlohmann::json doc = nlohmann::json::parse(text, noteKeys, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("structure") || !doc.contains("items") ||
        !doc["structure"].is_object() || !doc["items"].is_object()) {
        rf::Debug::LogError("[ConfigManager.ProcessConfigData] wrong config data format");
        return std::nullopt;
    }
    const auto& structure = doc["structure"];
    const auto& items = doc["items"];
    ConfigMap parsed;
    for (const std::string& name : itemOrder) {
        auto item = items.find(name);
        if (item == items.end()) continue;  // a nested object's key, or a repeated key
        auto type = structure.find(name);
        if (type == structure.end()) {
            rf::Debug::LogWarning("[ConfigManager.ProcessConfigData] config property " + name + " type is missing");
            continue;
        }
        // A type entry that is not a string is passed on as an empty type name.
        const std::string typeName = type->is_string() ? type->get<std::string>() : std::string();
        auto [typed, valid] = ConfigUtils::GetConfigTypedValue(typeName, ItemText(*item));
        if (valid) parsed[name] = std::move(typed);
    }
    return parsed;
}

// Tests the name only, not the type: a property found here can still read as 0 through the int
// getter if it holds text.
bool ConfigManager::HasConfigProperty(const std::string& name) {
    return configMap.count(name) > 0;
}

void ConfigManager::MissingProperty(const std::string& name) {
    rf::Debug::LogError("[ConfigManager.GetConfigProperty] missing config property " + name);
}

// Returns a copy, so changing it does not alter the stored property.
std::optional<ConfigValue> ConfigManager::GetConfigProperty(const std::string& name) {
    auto it = configMap.find(name);
    if (it == configMap.end()) {
        MissingProperty(name);
        return std::nullopt;
    }
    return it->second;
}

// There is no conversion to bool: a stored int 1 logs the error and reads as false. A value of the
// wrong type gets the same "missing" message as an absent name.
template <>
bool ConfigManager::GetConfigProperty<bool>(const std::string& name) {
    auto it = configMap.find(name);
    if (it != configMap.end()) {
        if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    }
    MissingProperty(name);
    return false;
}

// A stored float is not rounded or cut to an int; it logs the error and gives 0.
template <>
int ConfigManager::GetConfigProperty<int>(const std::string& name) {
    auto it = configMap.find(name);
    if (it != configMap.end()) {
        if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i;
    }
    MissingProperty(name);
    return 0;
}

template <>
float ConfigManager::GetConfigProperty<float>(const std::string& name) {
    auto it = configMap.find(name);
    if (it != configMap.end()) {
        if (const float* f = std::get_if<float>(&it->second)) return *f;
        // A whole number such as 3 may be stored as an int, so it is accepted as 3.0f. Beyond
        // 16777216 a float cannot hold every int exactly.
        if (const int32_t* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
    }
    MissingProperty(name);
    return 0.0f;
}

template <>
std::string ConfigManager::GetConfigProperty<std::string>(const std::string& name) {
    auto it = configMap.find(name);
    if (it != configMap.end()) return ConfigValueToString(it->second);
    MissingProperty(name);
    return std::string();
}

// Adds the property or replaces it, even with a value of another type. The change lives in memory
// only, and a configuration accepted later overwrites it if it has the same name.
void ConfigManager::SetConfigProperty(const std::string& name, ConfigValue value) {
    configMap[name] = std::move(value);
}

void ConfigManager::LogConfig() {
    rf::Debug::LogWarning("Config");
    for (const auto& [name, value] : configMap) rf::Debug::LogWarning(name + ": " + ConfigValueToString(value));
}

// Routines already started are not stopped, and the subscribers of both events stay registered.
void ConfigManager::Reset() {
    s_Version = 0;
    s_Initialised = false;
    adminModel = ConfigAdminModel{};
    configMap.clear();
    pendingConfigUris.clear();
}
