/*
 * Turns a sprite into a textured quad. The setters push texture and tint straight into the current
 * material, while geometry waits until renderMesh asks for it and Rebuild finds that size,
 * rectangle or flips differ from the last build.
 */
#include "engine/render/SpriteRenderer.h"

namespace rf {

SpriteRenderer::SpriteRenderer() {
    m_Material = std::make_shared<Material>("Sprite", ShaderKind::Unlit, RenderMode::Transparent);
}

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    m_Sprite = std::move(sprite);
    if (m_Material) m_Material->SetTexture("_Texture", m_Sprite ? m_Sprite->texture : nullptr);
}

void SpriteRenderer::SetColor(glm::vec4 color) {
    m_Color = color;
    if (m_Material) m_Material->SetColor("_ColorMain", color);
}

glm::vec2 SpriteRenderer::size() const {
    if (!m_Sprite || !m_Sprite->texture) return glm::vec2(1.0f);
    const float ppu = m_Sprite->pixelsPerUnit > 0.0f ? m_Sprite->pixelsPerUnit : 100.0f;
    // A 200x100 texture with a rect width of 0.5 and height of 1 at 100 pixels per unit gives 1x1
    // units.
    return glm::vec2(m_Sprite->texture->width() * m_Sprite->rect.z, m_Sprite->texture->height() * m_Sprite->rect.w) /
           ppu;
}

void SpriteRenderer::Rebuild() {
    const glm::vec2 s = size();
    const glm::vec4 r = m_Sprite ? m_Sprite->rect : glm::vec4(0, 0, 1, 1);
    // The built rectangle starts at -1, outside the 0..1 range, so the first call builds.
    if (s == m_BuiltSize && r == m_BuiltRect && flipX == m_BuiltFlipX && flipY == m_BuiltFlipY) return;
    m_BuiltSize = s;
    m_BuiltRect = r;
    m_BuiltFlipX = flipX;
    m_BuiltFlipY = flipY;
    // UV v runs up from the picture's bottom row; the rectangle is measured from the top.
    float u0 = r.x, u1 = r.x + r.z, vTop = 1.0f - r.y, vBottom = 1.0f - (r.y + r.w);
    // Flipping swaps texture coordinates, not corners, so the winding and the facing stay as they
    // are.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    const glm::vec2 e = s * 0.5f;
    const glm::vec3 n(0, 0, -1);
    m_Quad.vertices() = {{{-e.x, -e.y, 0}, n, {u0, vBottom}},
                         {{e.x, -e.y, 0}, n, {u1, vBottom}},
                         {{e.x, e.y, 0}, n, {u1, vTop}},
                         {{-e.x, e.y, 0}, n, {u0, vTop}}};
    m_Quad.indices() = {0, 2, 1, 0, 3, 2};
    m_Quad.MarkChanged();
}

const Mesh* SpriteRenderer::renderMesh() {
    Rebuild();
    return &m_Quad;
}

}  // namespace rf
