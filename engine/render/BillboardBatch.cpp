/*
 * Gathers a frame's quads into one flat array plus spans that index into it, then expands them
 * into a mesh. Submit only appends, and BuildQuads emits spans in submission order, sorting at
 * most within a span. A span's indices therefore start at first * 6 and number count * 6.
 */
#include "engine/render/BillboardBatch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rf {

void BillboardBatch::Submit(const Billboard* billboards, size_t count, TexturePtr texture, BillboardBlend blend) {
    if (!billboards || count == 0) return;
    Span span;
    // Taken before the insert below: after 10 earlier quads, this span starts at 10.
    span.first = m_Billboards.size();
    span.count = count;
    span.texture = std::move(texture);
    span.blend = blend;
    glm::vec3 sum(0.0f);
    for (size_t i = 0; i < count; ++i) sum += billboards[i].position;
    // The early return on a zero count keeps this division valid.
    span.center = sum / static_cast<float>(count);
    m_Billboards.insert(m_Billboards.end(), billboards, billboards + count);
    m_Spans.push_back(std::move(span));
}

void BillboardBatch::Clear() {
    // Both arrays are emptied together, since spans refer to billboards by index.
    m_Spans.clear();
    m_Billboards.clear();
}

void BillboardBatch::BuildQuads(const glm::vec3& right, const glm::vec3& up, const glm::vec3& forward,
                                const glm::vec3& cameraPosition, Mesh& out) {
    auto& v = out.vertices();
    auto& idx = out.indices();
    v.clear();
    idx.clear();
    v.reserve(m_Billboards.size() * 4);
    idx.reserve(m_Billboards.size() * 6);
    const glm::vec3 normal = -forward;
    for (const Span& span : m_Spans) {
        m_Order.resize(span.count);
        // Holds indices into the whole array, not the span, so it starts at span.first.
        std::iota(m_Order.begin(), m_Order.end(), span.first);
        if (span.blend == BillboardBlend::Alpha) {
            // Sorts by depth along the view direction; stability keeps submission order at equal
            // depth. Additive spans skip this because the order of additions does not matter.
            std::stable_sort(m_Order.begin(), m_Order.end(), [&](size_t a, size_t b) {
                return glm::dot(m_Billboards[a].position - cameraPosition, forward) >
                       glm::dot(m_Billboards[b].position - cameraPosition, forward);
            });
        }
        for (size_t i : m_Order) {
            const Billboard& b = m_Billboards[i];
            const float r = glm::radians(b.rotation), c = std::cos(r), s = std::sin(r);
            const float h = b.size * 0.5f;
            // Half-length axes turned by the rotation: size 2 unrotated puts each corner 1 along
            // right and 1 along up from the centre.
            const glm::vec3 ax = (right * c + up * s) * h, ay = (up * c - right * s) * h;
            const auto base = static_cast<uint32_t>(v.size());
            v.push_back({b.position - ax - ay, normal, {0, 0}, b.color});
            v.push_back({b.position + ax - ay, normal, {1, 0}, b.color});
            v.push_back({b.position + ax + ay, normal, {1, 1}, b.color});
            v.push_back({b.position - ax + ay, normal, {0, 1}, b.color});
            // Two triangles sharing the diagonal from corner 0 to corner 2; the third quad has
            // base 8 and writes 8, 10, 9, 8, 11, 10.
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
}

}  // namespace rf
