#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"

namespace rf {

// Which components an animator's colour and alpha tracks write to, keyed by component
// type: every registered type found on the target object receives the value. The UI's
// Text (colour, and alpha as its colour's alpha) and CanvasGroup (alpha) come registered;
// other drawables register themselves, e.g.
//   AnimatorBindings::RegisterColor<MeshRenderer>([](MeshRenderer& r, const glm::vec4& c) { r.color = c; });
// Registering a type again replaces its setter.
class AnimatorBindings {
public:
    template <class T>
    static void RegisterColor(std::function<void(T&, const glm::vec4&)> setter) {
        Register(Colors(), typeid(T), [setter = std::move(setter)](GameObject& go, const glm::vec4& v) {
            T* c = go.GetComponent<T>();
            if (c) setter(*c, v);
            return c != nullptr;
        });
    }
    template <class T>
    static void RegisterAlpha(std::function<void(T&, float)> setter) {
        Register(Alphas(), typeid(T), [setter = std::move(setter)](GameObject& go, const glm::vec4& v) {
            T* c = go.GetComponent<T>();
            if (c) setter(*c, v.x);
            return c != nullptr;
        });
    }

    // Write to every registered target on the object; return how many took the value.
    static int ApplyColor(GameObject& target, const glm::vec4& color);
    static int ApplyAlpha(GameObject& target, float alpha);

private:
    using Apply = std::function<bool(GameObject&, const glm::vec4&)>;
    struct Binding {
        std::type_index type;
        Apply apply;
    };
    static void Register(std::vector<Binding>& list, std::type_index type, Apply apply);
    static int ApplyAll(const std::vector<Binding>& list, GameObject& target, const glm::vec4& value);
    // The registries, with the engine's own UI targets put in on first use.
    static std::vector<Binding>& Colors();
    static std::vector<Binding>& Alphas();
};

}  // namespace rf
