/*
 * Builds the rect transforms, rounded images and shadows that screens are assembled from, each as
 * a child or component of an object the caller passes in.
 */
#include "content/UIBuild.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIShapes.h"

namespace content::uibuild {

using glm::vec2;
using glm::vec4;
using rf::GameObject;
using rf::Image;
using rf::RectTransform;

GameObject* Rect(GameObject& parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->AddComponent<RectTransform>()->Place(anchor, pos, size);
    return go;
}

GameObject* Stretched(GameObject& parent, const std::string& name, float inset) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    // With stretched anchors the size is relative to the parent: an inset of 12 gives -24, so a
    // 64-unit box leaves 40.
    rt->sizeDelta = vec2(-2.0f * inset);
    return go;
}

Image* Rounded(GameObject& go, vec4 color, int radius, bool raycastTarget) {
    auto* img = go.AddComponent<Image>();
    img->sprite = rf::UIShapes::RoundedRect(radius);
    img->type = Image::Type::Sliced;
    // The border equals the radius, so the corners stay out of the stretched middle.
    img->border = vec4(static_cast<float>(radius));
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

void DropShadow(GameObject& panel, int radius, float blur, vec2 offset, float alpha) {
    GameObject* s = Stretched(panel, "Shadow");
    auto* rt = s->GetComponent<RectTransform>();
    // Replaces the zero inset from Stretched; a positive delta grows the shadow by `blur` on each
    // side.
    rt->sizeDelta = vec2(blur * 2.0f);
    rt->anchoredPosition = offset;
    s->transform().SetAsFirstSibling();
    auto* img = s->AddComponent<Image>();
    img->sprite = rf::UIShapes::Shadow(radius, static_cast<int>(blur));
    img->type = Image::Type::Sliced;
    // The soft edge widens the corner: radius 36 with blur 22 needs 58.
    img->border = vec4(static_cast<float>(radius) + blur);
    img->color = vec4(0.1f, 0.06f, 0.3f, alpha);
    img->raycastTarget = false;
}

}  // namespace content::uibuild
