#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/Template.h"

namespace rf {

// Resource lookup by name or path: templates registered by code, and files of the shipped
// data folder (the "streaming" folder, `assets/` next to the binary).
class Resources {
public:
    explicit Resources(std::string assetsDir);

    const std::string& assetsDir() const { return m_AssetsDir; }
    void SetAssetsDir(std::string dir) { m_AssetsDir = std::move(dir); }

    // Registers (or replaces) the template found under `name`.
    void RegisterTemplate(const std::string& name, Template source);
    // The template registered under the name, or nullptr.
    const Template* LoadTemplate(const std::string& name) const;

    // Full path of a file of the shipped data folder.
    std::string AssetPath(const std::string& relative) const;
    // The whole text of a shipped file, or nothing when it cannot be read.
    std::optional<std::string> LoadText(const std::string& relative) const;

    // Static access through the current engine, for game code.
    static Resources& Current();

private:
    std::string m_AssetsDir;
    std::map<std::string, Template> m_Templates;
};

}  // namespace rf
