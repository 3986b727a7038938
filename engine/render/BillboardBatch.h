#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace rf {

// One camera-facing quad in world space: `size` is its full width, `rotation` turns it
// about the view direction (degrees).
struct Billboard {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    float size = 1.0f;
    float rotation = 0.0f;
};

enum class BillboardBlend : uint8_t { Alpha, Additive };

// The billboards of one frame, gathered in spans that share a texture and a blend mode.
// The render pipeline turns them into one vertex buffer and draws each span in the
// transparent pass, far spans first.
class BillboardBatch {
public:
    struct Span {
        size_t first = 0;  // into billboards()
        size_t count = 0;
        TexturePtr texture;  // nullptr: a plain square
        BillboardBlend blend = BillboardBlend::Alpha;
        glm::vec3 center{0.0f};
    };

    // Copies `count` quads as one span (the caller's array may change right after).
    void Submit(const Billboard* billboards, size_t count, TexturePtr texture = nullptr,
                BillboardBlend blend = BillboardBlend::Alpha);
    void Submit(const std::vector<Billboard>& billboards, TexturePtr texture = nullptr,
                BillboardBlend blend = BillboardBlend::Alpha) {
        Submit(billboards.data(), billboards.size(), std::move(texture), blend);
    }
    void Clear();

    const std::vector<Span>& spans() const { return m_Spans; }
    const std::vector<Billboard>& billboards() const { return m_Billboards; }

    // Writes every quad facing a camera with these world axes (right, up and the
    // direction it looks along) into `out`, four vertices and six indices per quad in span
    // order; alpha-blended spans are sorted far to near inside.
    void BuildQuads(const glm::vec3& right, const glm::vec3& up, const glm::vec3& forward,
                    const glm::vec3& cameraPosition, Mesh& out);

private:
    std::vector<Span> m_Spans;
    std::vector<Billboard> m_Billboards;
    std::vector<size_t> m_Order;
};

}  // namespace rf
