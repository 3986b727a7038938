/*
 * Passes animated colours and alphas to the components that can show them. Two lists, one for
 * colour and one for alpha, hold a callback per component type; applying a value runs every
 * callback of the list on the target, and those whose component is absent do nothing.
 */
#include "engine/animation/AnimatorBindings.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace rf {

void AnimatorBindings::Register(std::vector<Binding>& list, std::type_index type, Apply apply) {
    for (Binding& b : list) {
        // One entry per type: registering a type again replaces its callback and keeps its place
        // in the order.
        if (b.type == type) {
            b.apply = std::move(apply);
            return;
        }
    }
    list.push_back(Binding{type, std::move(apply)});
}

int AnimatorBindings::ApplyAll(const std::vector<Binding>& list, GameObject& target, const glm::vec4& value) {
    int n = 0;
    // Each callback reports whether it found its component, so 0 means nothing on the target took
    // the value.
    for (const Binding& b : list) n += b.apply(target, value) ? 1 : 0;
    return n;
}

int AnimatorBindings::ApplyColor(GameObject& target, const glm::vec4& color) {
    return ApplyAll(Colors(), target, color);
}

int AnimatorBindings::ApplyAlpha(GameObject& target, float alpha) {
    return ApplyAll(Alphas(), target, glm::vec4(alpha));
}

std::vector<AnimatorBindings::Binding>& AnimatorBindings::Colors() {
    // Built on the first call. The lambda fills a local list because calling Colors() from inside
    // its own initialisation would re-enter it.
    static std::vector<Binding> list = [] {
        std::vector<Binding> l;
        Register(l, typeid(Text), [](GameObject& go, const glm::vec4& v) {
            Text* t = go.GetComponent<Text>();
            if (t) t->color = v;
            return t != nullptr;
        });
        return l;
    }();
    return list;
}

std::vector<AnimatorBindings::Binding>& AnimatorBindings::Alphas() {
    static std::vector<Binding> list = [] {
        std::vector<Binding> l;
        Register(l, typeid(CanvasGroup), [](GameObject& go, const glm::vec4& v) {
            CanvasGroup* g = go.GetComponent<CanvasGroup>();
            if (g) g->alpha = v.x;
            return g != nullptr;
        });
        Register(l, typeid(Text), [](GameObject& go, const glm::vec4& v) {
            Text* t = go.GetComponent<Text>();
            // Only the alpha channel changes, so the text keeps the colour set by a colour track
            // or other code.
            if (t) t->color.a = v.x;
            return t != nullptr;
        });
        return l;
    }();
    return list;
}

}  // namespace rf
