#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace rf {

// A handle to a buffer or texture living in a graphics device; 0 is none.
using GpuHandle = uint32_t;

// One vertex as every mesh, batch, sprite and billboard stores it.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplies the material's colours (billboards carry theirs here)
};

// The shader programs the renderer knows. Lit: main colour in light, mid colour in shade,
// specular colour for the rim and highlight. Unlit: main colour times texture.
enum class ShaderKind : uint8_t { Lit, Unlit };

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

// Everything one draw needs; the device keeps no state between draws that a caller sees.
struct DrawCall {
    GpuHandle mesh = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool depthWrite = true;
    bool cullBack = true;
    glm::mat4 model{1.0f};
    glm::vec4 colorMain{1.0f};
    glm::vec4 midColor{0.6f, 0.6f, 0.6f, 1.0f};
    glm::vec4 specColor{1.0f};
    float alpha = 1.0f;
    GpuHandle texture = 0;  // 0: plain white
    // For tests and ordering checks: the view depth the renderer sorted this draw by.
    float sortDepth = 0.0f;
    // UI overlays: `model` maps straight to clip space (no camera) and depth is ignored.
    bool screenSpace = false;
};

// The frame's camera, lighting and background.
struct FrameSetup {
    int width = 1;
    int height = 1;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A vertical gradient behind the scene (top of the screen, bottom); off: clear colour.
    bool gradient = false;
    glm::vec4 backgroundTop{0.0f}, backgroundBottom{0.0f};
    glm::vec3 lightDirection{-0.4f, -0.8f, 0.45f};  // the direction light travels, world space
    glm::vec4 fogColor{0.0f};
    float fogStart = 1e9f, fogEnd = 2e9f;  // view distances; fog fades lit surfaces to fogColor
};

// The thin layer between the renderer and a graphics API. The renderer builds DrawCalls;
// the device turns them into API calls. A null device stands in where there is no GL
// (tests, --headless) and counts what it was asked to draw.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // True for the null device: nothing is drawn and no pixels can be read.
    virtual bool IsNull() const = 0;

    // Uploads a triangle list; `dynamic` when it will be rewritten often.
    virtual GpuHandle CreateMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                                 bool dynamic) = 0;
    virtual void UpdateMesh(GpuHandle mesh, const std::vector<Vertex>& vertices,
                            const std::vector<uint32_t>& indices) = 0;
    virtual void DestroyMesh(GpuHandle mesh) = 0;
    // Uploads RGBA8 pixels, rows from the top; UV v = 0 samples the bottom row.
    virtual GpuHandle CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(GpuHandle texture) = 0;

    virtual void BeginFrame(const FrameSetup& setup) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    // Finishes the frame (the window presents it afterwards).
    virtual void EndFrame() = 0;
    // The last frame's pixels, RGBA8 with rows from the top; false when there are none.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;

    // Draw calls issued since the last BeginFrame.
    int drawCalls() const { return m_DrawCalls; }

protected:
    int m_DrawCalls = 0;
};

}  // namespace rf
