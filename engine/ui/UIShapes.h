#pragma once
#include "engine/render/Sprite.h"

namespace rf {

// White pictures drawn in code for the UI kit's rounded look; tint them with an image's
// colour. Each is made once per set of parameters and shared.
namespace UIShapes {
// A rounded square for nine-slice panels and buttons; its border is the corner radius.
SpritePtr RoundedRect(int radius);
// A soft drop shadow: a rounded square blurred by `blur` pixels (border radius + blur).
SpritePtr Shadow(int radius, int blur);
// A rounded frame `thickness` pixels wide (input fields, toggle boxes).
SpritePtr RoundedFrame(int radius, int thickness);
// A smooth disc.
SpritePtr Circle(int radius);
// The nine-slice border of a sprite made here (pixels on each side).
float BorderOf(const SpritePtr& sprite);
}  // namespace UIShapes

}  // namespace rf
