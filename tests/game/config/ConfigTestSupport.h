#pragma once
// A configuration document with a marker version, so a test sees which source was used.
#include <nlohmann/json.hpp>
#include <string>

namespace rftest {

inline std::string ConfigDocument(int modelVersion, const std::string& modelUri = "http://127.0.0.1:1/model/") {
    nlohmann::ordered_json doc;
    doc["name"] = "Config";
    doc["structure"] = {{"config_model_uri", "string"}, {"config_model_version", "int"}, {"daily_reward", "bool"}};
    doc["items"] = {{"config_model_uri", modelUri}, {"config_model_version", modelVersion}, {"daily_reward", true}};
    return doc.dump(2);
}

}  // namespace rftest
