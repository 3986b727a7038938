#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace rf {

// Calls `fn` with every object of the loaded scenes (active scene first, then the
// persistent one) in creation order, leaving out objects being destroyed and, unless asked,
// inactive ones; stops when `fn` returns true.
template <class Fn>
void ForEachLoadedObject(bool includeInactive, Fn&& fn) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Scene* scene : {&engine->scenes().activeScene(), &engine->scenes().persistentScene()}) {
        for (const auto& go : scene->objects()) {
            if (go->IsDestroying()) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (fn(*go)) return;
        }
    }
}

// Every component of type T in the loaded scenes, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    ForEachLoadedObject(includeInactive, [&](GameObject& go) {
        go.GetComponents<T>(found);
        return false;
    });
    return found;
}

// The first component of type T in the loaded scenes, or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachLoadedObject(includeInactive, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

// The unqualified name of a type as written in code ("FSMManager"), for messages and
// template lookups by class name.
template <class T>
std::string TypeName() {
    std::string_view f = __PRETTY_FUNCTION__;  // "... [with T = ns::Name; ...]"
    const auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    const auto colon = full.rfind("::");
    if (colon != std::string_view::npos) full = full.substr(colon + 2);
    return std::string(full);
}

}  // namespace rf
