/*
 * Turns rectangles and polygons into one indexed triangle list with batches. Resolve picks the
 * texture to sample and how uvs map into it, the shape methods fill m_Scratch with corner points,
 * and Emit clips them, fans them into triangles and extends or opens a batch. SetState and
 * SetBlend act on later shapes only, so they must be called before the shapes they concern.
 */
#include "engine/ui/UIMeshBuilder.h"

#include "engine/render/Texture.h"

namespace rf {

void UIMeshBuilder::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
    m_Batches.clear();
    m_Clipped = false;
    m_Alpha = 1.0f;
    m_Blend = BlendMode::Alpha;
}

void UIMeshBuilder::SetState(const UIRect& clip, bool clipped, float alpha) {
    m_Clip = clip;
    m_Clipped = clipped;
    m_Alpha = alpha;
}

const Texture* UIMeshBuilder::Resolve(const Texture* texture, glm::vec4& map) {
    AtlasUV uv;
    if (!texture) {
        uv = m_Atlas.white();
    } else if (!m_Atlas.Sprite(*texture, uv)) {
        // The sprite has no place in the atlas, so its uvs pass unchanged and the shape samples
        // its own texture.
        map = {0.0f, 0.0f, 1.0f, 1.0f};
        return texture;
    }
    // Origin and extent: a sprite spanning u 0.25 to 0.5 maps u 0.5 to 0.25 + 0.5 * 0.25 = 0.375.
    // The white block has zero extent, so every uv lands on one point.
    map = {uv.x, uv.y, uv.z - uv.x, uv.w - uv.y};
    return m_Atlas.texture().get();
}

void UIMeshBuilder::Quad(const UIRect& rect, glm::vec4 uv, glm::vec4 color, const Texture* texture) {
    glm::vec4 map;
    const Texture* tex = Resolve(texture, map);
    auto to = [&](float u, float v) { return glm::vec2(map.x + u * map.z, map.y + v * map.w); };
    m_Scratch = {{rect.min, to(uv.x, uv.y)},
                 {{rect.max.x, rect.min.y}, to(uv.z, uv.y)},
                 {rect.max, to(uv.z, uv.w)},
                 {{rect.min.x, rect.max.y}, to(uv.x, uv.w)}};
    Emit(m_Scratch, color, tex);
}

void UIMeshBuilder::AtlasQuad(const UIRect& rect, AtlasUV uv, glm::vec4 color) {
    m_Scratch = {{rect.min, {uv.x, uv.y}},
                 {{rect.max.x, rect.min.y}, {uv.z, uv.y}},
                 {rect.max, {uv.z, uv.w}},
                 {{rect.min.x, rect.max.y}, {uv.x, uv.w}}};
    Emit(m_Scratch, color, m_Atlas.texture().get());
}

void UIMeshBuilder::Polygon(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs, glm::vec4 color,
                            const Texture* texture) {
    glm::vec4 map;
    const Texture* tex = Resolve(texture, map);
    m_Scratch.clear();
    for (size_t i = 0; i < points.size() && i < uvs.size(); ++i)
        m_Scratch.push_back({points[i], {map.x + uvs[i].x * map.z, map.y + uvs[i].y * map.w}});
    Emit(m_Scratch, color, tex);
}

void UIMeshBuilder::Emit(std::vector<Point>& poly, glm::vec4 color, const Texture* texture) {
    color.a *= m_Alpha;
    // Invisible shapes add nothing, so they cannot break up a batch either.
    if (color.a <= 0.0f || poly.size() < 3) return;
    if (m_Clipped) {
        // Sutherland-Hodgman against the four edges of the clip rectangle.
        for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
            const int axis = edge % 2;
            const bool keepAbove = edge < 2;
            const float bound = keepAbove ? m_Clip.min[axis] : m_Clip.max[axis];
            auto inside = [&](const Point& q) { return keepAbove ? q.p[axis] >= bound : q.p[axis] <= bound; };
            m_Scratch2.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const Point& a = poly[i];
                const Point& b = poly[(i + 1) % poly.size()];
                const bool ina = inside(a), inb = inside(b);
                if (ina) m_Scratch2.push_back(a);
                if (ina != inb) {
                    // The divisor is not zero, since one end is inside and the other is not. From
                    // x 0 to 10 with the bound at 4, t is 0.4 and the uv moves by the same share.
                    const float t = (bound - a.p[axis]) / (b.p[axis] - a.p[axis]);
                    m_Scratch2.push_back({a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t});
                }
            }
            // The cut polygon becomes the input for the next edge.
            poly.swap(m_Scratch2);
        }
        if (poly.size() < 3) return;
    }
    // Checked after clipping, so a shape that is masked away opens no empty batch. Only the last
    // batch may grow, which preserves drawing order.
    if (m_Batches.empty() || m_Batches.back().texture != texture || m_Batches.back().blend != m_Blend)
        m_Batches.push_back({texture, m_Blend, static_cast<uint32_t>(m_Indices.size()), 0});
    const auto base = static_cast<uint32_t>(m_Vertices.size());
    for (const Point& q : poly) {
        Vertex v;
        v.position = glm::vec3(q.p, 0.0f);
        v.normal = glm::vec3(0.0f, 0.0f, 1.0f);
        v.uv = q.uv;
        v.color = color;
        m_Vertices.push_back(v);
    }
    // Four points give 2 triangles and 6 indices; a quad with one corner clipped off has five
    // points and gives 9.
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
        m_Indices.push_back(base);
        m_Indices.push_back(base + i);
        m_Indices.push_back(base + i + 1);
    }
    m_Batches.back().indexCount += static_cast<uint32_t>((poly.size() - 2) * 3);
}

}  // namespace rf
