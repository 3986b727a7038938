#include "engine/animation/AnimatorBindings.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace rf {

void AnimatorBindings::Register(std::vector<Binding>& list, std::type_index type, Apply apply) {
    for (Binding& b : list) {
        if (b.type == type) {
            b.apply = std::move(apply);
            return;
        }
    }
    list.push_back(Binding{type, std::move(apply)});
}

int AnimatorBindings::ApplyAll(const std::vector<Binding>& list, GameObject& target, const glm::vec4& value) {
    int n = 0;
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
    static std::vector<Binding> list = [] {
        std::vector<Binding> l;
        Register(l, typeid(Text), [](GameObject& go, const glm::vec4& v) {
            Text* t = go.GetComponent<Text>();
            if (t) t->color = v;
            return t != nullptr;
        });
        Register(l, typeid(SpriteRenderer), [](GameObject& go, const glm::vec4& v) {
            SpriteRenderer* r = go.GetComponent<SpriteRenderer>();
            if (r) r->SetColor(v);
            return r != nullptr;
        });
        // An animated mesh gets a material of its own, so its neighbours keep their colour.
        Register(l, typeid(MeshRenderer), [](GameObject& go, const glm::vec4& v) {
            MeshRenderer* r = go.GetComponent<MeshRenderer>();
            if (r) r->material()->SetColor("_ColorMain", v);
            return r != nullptr;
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
            if (t) t->color.a = v.x;
            return t != nullptr;
        });
        Register(l, typeid(SpriteRenderer), [](GameObject& go, const glm::vec4& v) {
            SpriteRenderer* r = go.GetComponent<SpriteRenderer>();
            if (r) {
                glm::vec4 c = r->color();
                c.a = v.x;
                r->SetColor(c);
            }
            return r != nullptr;
        });
        Register(l, typeid(MeshRenderer), [](GameObject& go, const glm::vec4& v) {
            MeshRenderer* r = go.GetComponent<MeshRenderer>();
            if (r) r->material()->SetFloat("_Alpha", v.x);
            return r != nullptr;
        });
        return l;
    }();
    return list;
}

}  // namespace rf
