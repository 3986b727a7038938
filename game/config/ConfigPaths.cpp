/*
 * Builds the file paths, storage keys and download addresses of the configuration and model files
 * from a version number or a name. The functions keep no state and touch no files. Local paths
 * start from a folder of the device and go through a helper that adds a missing slash, while
 * download addresses are appended to the base as it stands. Versioned names come from numbered
 * patterns.
 */
#include "game/config/ConfigPaths.h"

#include <algorithm>
#include <cctype>

#include "engine/device/Device.h"

namespace {
// Adds a slash only when the folder lacks one, so "data" and "data/" both give "data/x". An empty
// folder gets none, which leaves the name relative.
std::string Join(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}
std::string Num(int v) {
    return std::to_string(v);
}
}  // namespace

std::string ConfigPaths::Format(const std::string& pattern, const std::string& arg0, const std::string& arg1) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 3, "{0}") == 0) {
            out += arg0;
            // The loop's own increment takes the third character of the placeholder. Inserted text
            // is not scanned again, so an argument that contains "{1}" is kept literally.
            i += 2;
        } else if (pattern.compare(i, 3, "{1}") == 0) {
            out += arg1;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string ConfigPaths::ConfigCacheFolder() {
    return Join(rf::Device::PersistentDataPath(), "ConfigCache");
}
std::string ConfigPaths::ConfigModelCacheFolder() {
    return Join(rf::Device::PersistentDataPath(), "ConfigModelCache");
}
std::string ConfigPaths::CachedConfigFile(int version) {
    return Join(ConfigCacheFolder(), Format("config_{0}.json", Num(version)));
}
// Lies in the same folder as the cached configuration; only the longer file name keeps the two
// apart for one version.
std::string ConfigPaths::CachedConfigModelFile(int version) {
    return Join(ConfigCacheFolder(), Format("config_model_{0}.json", Num(version)));
}
std::string ConfigPaths::ShippedConfigFile(int version) {
    return Join(rf::Device::StreamingAssetsPath(), "Data/Config/" + Format("config_{0}.json", Num(version)));
}
std::string ConfigPaths::ShippedConfigModelFile(int version) {
    return Join(rf::Device::StreamingAssetsPath(), "Data/ConfigModel/" + Format("config_model_{0}.json", Num(version)));
}
std::string ConfigPaths::CloudConfigKey(int version) {
    return Format("config/config_{0}.dat", Num(version));
}
std::string ConfigPaths::CloudConfigModelKey(int version) {
    return Format("config_model/config_model_{0}.dat", Num(version));
}
std::string ConfigPaths::CloudModelVariantFolder() {
    return "config_model/variants/";
}
std::string ConfigPaths::ConfigModelDownloadUri(const std::string& baseUri, int version) {
    // The pattern uses only "{1}", so the version has to be the second argument and the first is a
    // filler.
    return baseUri + Format("config_model_{1}.dat", "", Num(version));
}
std::string ConfigPaths::ModelVariantDownloadUri(const std::string& baseUri, const std::string& variantName) {
    return baseUri + "variants/" + variantName + ".dat";
}
std::string ConfigPaths::UploadStagingFile() {
    return Join(rf::Device::PersistentDataPath(), "temp_config_model.dat");
}
std::string ConfigPaths::RuntimeCredentialFile(const std::string& relative) {
    return Join(rf::Device::StreamingAssetsPath(), relative);
}
std::string ConfigPaths::EditorConfigFile(int version) {
    return Format("Config/Editor/Data/Config/config_{0}.json", Num(version));
}
std::string ConfigPaths::EditorModelFolder(int version) {
    return Format("Config/Editor/Data/ConfigModel/{0}/", Num(version));
}
std::string ConfigPaths::EditorModelFile(int version) {
    return EditorModelFolder(version) + Format("config_model_{1}.json", Num(version), Num(version));
}
std::string ConfigPaths::SheetImportFile(const std::string& outputFolder, const std::string& sheetName) {
    std::string lower = sheetName;
    // Sheet names that differ only in case map to the same file. The unsigned char parameter
    // matters because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return Join(outputFolder, lower + ".json");
}
// The "CM" put in front here is the two-character prefix that MakeConfigModelType cuts off to get
// the sheet name back.
std::string ConfigPaths::GeneratedRecordClass(const std::string& sheetName) {
    return "Zandor/Config/Model/User/CM" + sheetName;
}
