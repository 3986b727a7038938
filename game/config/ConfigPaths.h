#pragma once
#include <string>

// Every path, file name and key of the configuration and config model files, so that what
// one side writes the other reads. Folders come from rf::Device (data and streaming folders).
class ConfigPaths {
public:
    // Data folder + "ConfigCache"; holds the cached configuration and the cached model.
    static std::string ConfigCacheFolder();
    // Data folder + "ConfigModelCache" (created, holds no files).
    static std::string ConfigModelCacheFolder();
    // Config cache folder + "config_{0}.json".
    static std::string CachedConfigFile(int version);
    // Config cache folder + "config_model_{0}.json".
    static std::string CachedConfigModelFile(int version);
    // Streaming folder + "Data/Config/" + "config_{0}.json".
    static std::string ShippedConfigFile(int version);
    // Streaming folder + "Data/ConfigModel/" + "config_model_{0}.json".
    static std::string ShippedConfigModelFile(int version);
    // "config/config_{0}.dat": the cloud key of a configuration.
    static std::string CloudConfigKey(int version);
    // "config_model/config_model_{0}.dat": the cloud key of a config model.
    static std::string CloudConfigModelKey(int version);
    // "config_model/variants/": the cloud folder of model variants.
    static std::string CloudModelVariantFolder();
    // base + "config_model_{1}.dat": the model download address ("config_model_uri" ends in "/").
    static std::string ConfigModelDownloadUri(const std::string& baseUri, int version);
    // base + "variants/" + name + ".dat".
    static std::string ModelVariantDownloadUri(const std::string& baseUri, const std::string& variantName);
    // Data folder + "temp_config_model.dat" (the console's upload staging file).
    static std::string UploadStagingFile();
    // Streaming folder + the profile's runtime credential file.
    static std::string RuntimeCredentialFile(const std::string& relative);
    // Authoring folders, relative to the project's asset folder.
    static std::string EditorConfigFile(int version);
    static std::string EditorModelFolder(int version);
    static std::string EditorModelFile(int version);
    static std::string SheetImportFile(const std::string& outputFolder, const std::string& sheetName);
    static std::string RecordClassTemplate() { return "Config/Editor/Data/modelClassTemplate.txt"; }
    static std::string GeneratedRecordClass(const std::string& sheetName);
    // Settings-store key of the config model version whose data was last cached.
    static constexpr const char* ModelVersionKey = "zandor:config:model:version";
    // The settings record's resource name.
    static constexpr const char* AdminModelResource = "ConfigAdminModel";
    // Whether the path is a URL (read with an HTTP GET) rather than a file.
    static bool IsUrl(const std::string& path) { return path.find("://") != std::string::npos; }
    // "{0}" and "{1}" of a pattern replaced by the two values.
    static std::string Format(const std::string& pattern, const std::string& arg0, const std::string& arg1 = "");
};
