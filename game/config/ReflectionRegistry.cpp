/*
 * Holds the storage behind the type registry and looks types up by name. One map finds entries by
 * C++ type and a list keeps them in creation order, both sharing the same objects. A lookup by
 * name first makes sure the built-in types are registered, then scans the list.
 */
#include "game/config/ReflectionRegistry.h"

#include "game/config/ABTestContent.h"
#include "game/config/ConfigModelTypeRegistry.h"

namespace {

std::string TrimCopy(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

}  // namespace

std::map<std::type_index, std::shared_ptr<ReflectedType>>& ReflectionRegistry::ByTypeIndex() {
    static std::map<std::type_index, std::shared_ptr<ReflectedType>> map;
    return map;
}

std::vector<std::shared_ptr<ReflectedType>>& ReflectionRegistry::All() {
    // Built on first use, so it is ready even for registrations during static initialization.
    static std::vector<std::shared_ptr<ReflectedType>> all;
    return all;
}

void ReflectionRegistry::EnsureBuiltIns() {
    static bool done = false;
    if (done) return;
    done = true;  // before registering: registration itself looks types up
    ConfigModelTypeRegistry::All();
    ABTestContent::RegisterReflection();
}

const ReflectedType* ReflectionRegistry::Find(const std::string& name) {
    EnsureBuiltIns();
    std::string className = name;
    std::string module;
    // "A.B, Mod, more" gives class "A.B" and module "Mod"; anything after the second comma is
    // ignored.
    if (size_t comma = name.find(','); comma != std::string::npos) {
        className = TrimCopy(name.substr(0, comma));
        std::string rest = name.substr(comma + 1);
        module = TrimCopy(rest.substr(0, rest.find(',')));
    }
    // Placeholders not yet registered have an empty fullName, which an empty name would match.
    if (className.empty()) return nullptr;
    const ReflectedType* anyModule = nullptr;
    for (const auto& t : All()) {
        if (t->fullName != className) continue;
        if (!module.empty()) {
            if (t->module == module) return t.get();
            continue;
        }
        if (t->module == GameModule) return t.get();
        if (!anyModule) anyModule = t.get();
    }
    return anyModule;
}
