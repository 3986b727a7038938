#pragma once
#include <memory>
#include <string>

namespace rf {

// A picture to draw: for now its name (the shipped file it comes from); the renderer adds
// its texture and rectangle.
struct Sprite {
    std::string name;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rf
