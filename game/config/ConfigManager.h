#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/config/ConfigAdminModel.h"
#include "game/config/ConfigValue.h"

// The remote configuration: named typed values read by property name. Init downloads the
// file of the build's configuration version from the primary, then the fallback address
// (3 s each); failing both it reads the device cache, then the shipped copy. Each usable
// text is written back to the cache and announced with OnInit; OnError(message) reports
// that no usable configuration was found. Exactly one of the two follows Init.
// Static: one configuration per process; the loading routines run on RoutineManager.
class ConfigManager {
public:
    ConfigManager() = delete;

    // Fired once the configuration has been parsed. Subscribe before Init.
    static inline rf::Event<> OnInit;
    // Fired with the message when no usable configuration was obtained.
    static inline rf::Event<const std::string&> OnError;

    // Starts loading: creates the cache folder, loads the settings record, LoadConfig.
    static void Init();
    // Builds the two download addresses from the settings record and starts the download.
    static void LoadConfig();

    // The build's configuration version (from the settings record at LoadConfig).
    static int Version() { return s_Version; }
    // True after a successful parse; never reset while the process runs.
    static bool Initialised() { return s_Initialised; }

    static bool HasConfigProperty(const std::string& name);
    // The stored value, or none (logged as a missing property).
    static std::optional<ConfigValue> GetConfigProperty(const std::string& name);
    // The value converted to T (bool, int, float, std::string): an int reads as float, any
    // value reads as its text; absent or not convertible logs the error and gives T's default.
    template <class T>
    static T GetConfigProperty(const std::string& name);
    static void SetConfigProperty(const std::string& name, ConfigValue value);
    // Logs "Config" and one "{name}: {value}" warning per property.
    static void LogConfig();

    // Parses a configuration document into the property map; false (logged) when it is
    // not a JSON object with "structure" and "items" objects.
    static bool ProcessConfigData(const std::string& text);

    static const ConfigAdminModel& AdminModel() { return adminModel; }
    // The 3 s of each remote attempt.
    static constexpr float RemoteTimeoutSeconds = 3.0f;
    // The largest download and the largest decompressed text accepted.
    static constexpr size_t MaxDownloadBytes = 16u * 1024u * 1024u;
    static constexpr size_t MaxConfigTextBytes = 64u * 1024u * 1024u;

    // Forgets everything loaded (tests and tools only; the game never calls it).
    static void Reset();

private:
    using ConfigMap = std::map<std::string, ConfigValue>;
    static std::optional<ConfigMap> ParseConfigData(const std::string& text);
    static rf::Routine LoadRemoteConfig();
    static rf::Routine LoadLocalConfig();
    static void StartRoutine(rf::Routine routine);
    static void CacheConfigData(const std::string& text);
    // Caches the validated text, stores its properties and announces it.
    static void Accept(const std::string& text, ConfigMap parsed);
    static void FailLocal(const std::string& message);
    static void MissingProperty(const std::string& name);

    static inline int s_Version = 0;
    static inline bool s_Initialised = false;
    static inline ConfigAdminModel adminModel;
    static inline ConfigMap configMap;
    static inline std::vector<std::string> pendingConfigUris;
};

template <>
bool ConfigManager::GetConfigProperty<bool>(const std::string& name);
template <>
int ConfigManager::GetConfigProperty<int>(const std::string& name);
template <>
float ConfigManager::GetConfigProperty<float>(const std::string& name);
template <>
std::string ConfigManager::GetConfigProperty<std::string>(const std::string& name);
