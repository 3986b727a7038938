/*
 * Serves templates from a map and text from files under the assets folder.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

namespace rf {

Resources::Resources(std::string assetsDir) : m_AssetsDir(std::move(assetsDir)) {}

void Resources::RegisterTemplate(const std::string& name, Template source) {
    // Must run before the move below empties the source.
    if (source.name.empty()) source.name = name;
    m_Templates[name] = std::move(source);
}

const Template* Resources::LoadTemplate(const std::string& name) const {
    auto it = m_Templates.find(name);
    // The pointer refers into the map: adding other names leaves it valid, while registering the
    // same name again changes what it points to.
    return it == m_Templates.end() ? nullptr : &it->second;
}

std::string Resources::AssetPath(const std::string& relative) const {
    // Without this, an empty folder would yield "/file", an absolute path.
    if (m_AssetsDir.empty()) return relative;
    return m_AssetsDir + "/" + relative;
}

std::optional<std::string> Resources::LoadText(const std::string& relative) const {
    std::ifstream in(AssetPath(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Resources& Resources::Current() {
    static Resources none("assets");
    Engine* e = Engine::Current();
    return e ? e->resources() : none;
}

}  // namespace rf
