#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rf {

class GameObject;
class Transform;

// A recipe for an object hierarchy: `build` fills the root object (already named after the
// template) with components and children. Cheap to copy.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds a copy of the template under `parent` (or at the root of the active scene). The
// whole hierarchy exists before any of its components runs Awake, then OnEnable.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
// Builds another copy of an object made from a template, with its local pose and active
// state. Objects not made from a template cannot be copied: logs an error, returns nullptr.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace rf
