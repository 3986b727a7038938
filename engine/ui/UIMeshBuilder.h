#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIRect.h"

namespace rf {

class Texture;

// A run of triangles sharing one texture.
struct UIBatch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Collects the triangles of a canvas in drawing order, in screen pixels, clipped on the
// CPU against the current mask rectangle (masks never split a batch), and merges
// consecutive triangles of one texture into batches. Sprites that fit go through the atlas,
// so plain colours, text and most images share one texture.
class UIMeshBuilder {
public:
    explicit UIMeshBuilder(UIAtlas& atlas) : m_Atlas(atlas) {}

    void Clear();
    // Clips what follows to `clip` (when `clipped`), and multiplies colours' alpha by `alpha`.
    void SetState(const UIRect& clip, bool clipped, float alpha);
    // How what follows blends (Alpha or Additive).
    void SetBlend(BlendMode blend) { m_Blend = blend; }

    // A rectangle of a texture (nullptr: plain colour); uv: u0, v0 (bottom), u1, v1 (top)
    // in the texture's own coordinates.
    void Quad(const UIRect& rect, glm::vec4 uv, glm::vec4 color, const Texture* texture);
    // A rectangle of the atlas itself (glyphs).
    void AtlasQuad(const UIRect& rect, AtlasUV uv, glm::vec4 color);
    // A convex polygon (a fan from the first point) of a texture, uvs per point.
    void Polygon(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs, glm::vec4 color,
                 const Texture* texture);

    const UIRect& clip() const { return m_Clip; }
    bool clipped() const { return m_Clipped; }
    float alpha() const { return m_Alpha; }
    UIAtlas& atlas() { return m_Atlas; }
    const std::vector<Vertex>& vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& indices() const { return m_Indices; }
    const std::vector<UIBatch>& batches() const { return m_Batches; }

private:
    struct Point {
        glm::vec2 p, uv;
    };
    // Maps texture uvs into the atlas where the texture lives there; returns the texture
    // actually sampled.
    const Texture* Resolve(const Texture* texture, glm::vec4& uvMap);
    void Emit(std::vector<Point>& poly, glm::vec4 color, const Texture* texture);

    UIAtlas& m_Atlas;
    std::vector<Vertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<UIBatch> m_Batches;
    UIRect m_Clip;
    bool m_Clipped = false;
    float m_Alpha = 1.0f;
    BlendMode m_Blend = BlendMode::Alpha;
    std::vector<Point> m_Scratch, m_Scratch2;
};

}  // namespace rf
