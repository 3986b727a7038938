#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace rf {

// A picture to draw: its name (the shipped file it comes from), its texture and the part of
// the texture it uses (uv rectangle: x, y from the top-left, width, height, all 0..1).
// `pixelsPerUnit` sets its world size in a SpriteRenderer.
struct Sprite {
    std::string name;
    TexturePtr texture;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    float pixelsPerUnit = 100.0f;

    // A sprite of a whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, std::string name = {}, float pixelsPerUnit = 100.0f) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->texture = std::move(texture);
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rf
