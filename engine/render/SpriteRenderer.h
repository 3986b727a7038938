#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rf {

// Draws a sprite as a textured quad in the object's XY plane (facing -Z), sized by the
// sprite's pixels per unit, tinted by `color` (alpha included), in the transparent pass.
// It keeps its own unlit material; set a shared one to draw it another way.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    explicit SpriteRenderer(SpritePtr sprite) : SpriteRenderer() { SetSprite(std::move(sprite)); }

    const SpritePtr& sprite() const { return m_Sprite; }
    void SetSprite(SpritePtr sprite);
    glm::vec4 color() const { return m_Color; }
    void SetColor(glm::vec4 color);
    // Mirrors the quad along X or Y.
    bool flipX = false, flipY = false;

    const Mesh* renderMesh() override;
    // The quad's size in local units.
    glm::vec2 size() const;

private:
    void Rebuild();
    SpritePtr m_Sprite;
    glm::vec4 m_Color{1.0f};
    Mesh m_Quad;
    bool m_BuiltFlipX = false, m_BuiltFlipY = false;
    glm::vec4 m_BuiltRect{-1.0f};
    glm::vec2 m_BuiltSize{-1.0f};
};

}  // namespace rf
