#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Canvas.h"

namespace rf {

class UIMeshBuilder;

// Something a canvas draws over its element's rectangle: an image, a text. Graphics with
// `raycastTarget` also catch the pointer.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Alpha blending, or Additive for flashes and glows (a new batch where it switches).
    BlendMode blend = BlendMode::Alpha;
    // Set by buttons and toggles for their pressed, highlighted and disabled looks.
    glm::vec4 stateTint{1.0f};
    // The colour it is drawn with: its colour times the state tint.
    glm::vec4 drawColor() const { return color * stateTint; }

    // Adds this graphic's triangles for its element as the last layout placed it.
    virtual void Populate(UIMeshBuilder& builder, const UINode& node) = 0;
    // Whether a screen point hits it (by default: anywhere in its rectangle).
    virtual bool HitTest(glm::vec2 screenPoint, const UINode& node) const { return node.screen.Contains(screenPoint); }
};

}  // namespace rf
