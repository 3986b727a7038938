#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

// Small builders the scenes use to put widgets together in the UI kit's look.
namespace content::uibuild {

// The UI kit's palette, shared by the game's screens and the gallery.
inline const glm::vec4 kInk{0.17f, 0.16f, 0.29f, 1.0f};
inline const glm::vec4 kGreen{0.22f, 0.78f, 0.47f, 1.0f};
inline const glm::vec4 kOrange{1.0f, 0.6f, 0.22f, 1.0f};
inline const glm::vec4 kPink{1.0f, 0.38f, 0.56f, 1.0f};
inline const glm::vec4 kYellow{1.0f, 0.8f, 0.2f, 1.0f};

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
