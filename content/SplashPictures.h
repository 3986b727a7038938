#pragma once
#include <vector>

#include "engine/render/Sprite.h"

namespace content {

// Paint splats the ball leaves on the layers: white with soft alpha edges, so the splash
// colour tints them. `sizeInUnits` is the width of a splat at a local scale of 1.
std::vector<rf::SpritePtr> MakeSplashPictures(int count, float sizeInUnits);

}  // namespace content
