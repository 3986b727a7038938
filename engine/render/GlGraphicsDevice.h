#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace rf {

// The OpenGL ES 3.0 device (through libepoxy). Needs a current GL ES 3.0 context when it
// is created, used and destroyed; the window makes one.
class GlGraphicsDevice final : public GraphicsDevice {
public:
    GlGraphicsDevice();
    ~GlGraphicsDevice() override;

    // Whether the shaders compiled; when false the device draws nothing and says why in
    // the log.
    bool ok() const { return m_Ok; }

    bool IsNull() const override { return false; }
    GpuHandle CreateMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                         bool dynamic) override;
    void UpdateMesh(GpuHandle mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) override;
    void DestroyMesh(GpuHandle mesh) override;
    GpuHandle CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(GpuHandle texture) override;
    void BeginFrame(const FrameSetup& setup) override;
    void Draw(const DrawCall& call) override;
    void EndFrame() override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

private:
    struct Program {
        unsigned id = 0;
        int model = -1, viewProj = -1, normalMatrix = -1, colorMain = -1, midColor = -1, specColor = -1, alpha = -1,
            texture = -1, lightDir = -1, cameraPos = -1, fogColor = -1, fog = -1;
    };
    struct GlMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;
        bool dynamic = false;
    };
    bool BuildProgram(Program& p, const char* fragment, const std::string& name);
    void Upload(GlMesh& m, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);

    bool m_Ok = false;
    Program m_Lit, m_Unlit;
    unsigned m_Background = 0;
    int m_BgTop = -1, m_BgBottom = -1;
    unsigned m_EmptyVao = 0;
    unsigned m_White = 0;
    std::unordered_map<GpuHandle, GlMesh> m_Meshes;
    GpuHandle m_NextMesh = 1;
    FrameSetup m_Setup;
    glm::mat4 m_ViewProj{1.0f};
    const Program* m_Current = nullptr;
};

}  // namespace rf
