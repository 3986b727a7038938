#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

// Small builders the scenes use to put widgets together in the UI kit's look.
namespace content::uibuild {

// A child with a rect transform anchored at `anchor`, `pos` from it, of `size`.
rf::GameObject* Rect(rf::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size);
// A child stretched over its parent, `inset` in from each edge.
rf::GameObject* Stretched(rf::GameObject& parent, const std::string& name, float inset = 0.0f);
// A rounded rectangle of `radius` on `go`, nine-sliced so it keeps its corners at any size.
rf::Image* Rounded(rf::GameObject& go, glm::vec4 color, int radius, bool raycastTarget = true);
// A soft shadow under a rounded panel: a child drawn first, larger by `blur` and moved by
// `offset`; it never takes the pointer.
void DropShadow(rf::GameObject& panel, int radius, float blur, glm::vec2 offset, float alpha = 0.22f);

}  // namespace content::uibuild
