#pragma once
#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace rf {

// A picture or a plain colour over its rectangle, tinted by `color`.
//  - Simple: the sprite stretched (or fitted, with preserveAspect) over the rectangle.
//  - Sliced: nine-slice; the sprite's `border` (pixels: left, bottom, right, top) keeps
//    its size while the middle stretches (rounded panels).
//  - Filled: only `fillAmount` (0..1) of it, growing horizontally, vertically or radially
//    from `fillOrigin` (horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0
//    bottom, 1 right, 2 top, 3 left), clockwise or not. A filled image with a border fills
//    its nine-slice shape by cutting it (a rounded progress bar); radial fills ignore borders.
class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    // Shown instead of `sprite` while set (a button's pressed look).
    SpritePtr overrideSprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    glm::vec4 border{0.0f};
    // Border pixels to canvas units (2: the sprite's borders drawn twice as wide).
    float pixelsPerUnitMultiplier = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    void Populate(UIMeshBuilder& builder, const UINode& node) override;

    // The sprite drawn now.
    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

private:
    void Sliced(UIMeshBuilder& b, const UIRect& r, float scale, glm::vec4 uv, glm::vec4 color, const Texture* tex);
    void Radial(UIMeshBuilder& b, const UIRect& r, glm::vec4 uv, glm::vec4 color, const Texture* tex);
};

}  // namespace rf
