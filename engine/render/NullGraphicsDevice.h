#pragma once
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace rf {

// The device of --headless and of tests: keeps meshes' sizes, draws nothing, and records
// the frame's draw calls so that ordering and batching can be checked without GL.
class NullGraphicsDevice final : public GraphicsDevice {
public:
    bool IsNull() const override { return true; }
    GpuHandle CreateMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                         bool dynamic) override;
    void UpdateMesh(GpuHandle mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) override;
    void DestroyMesh(GpuHandle mesh) override;
    GpuHandle CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(GpuHandle texture) override;
    void BeginFrame(const FrameSetup& setup) override;
    void Draw(const DrawCall& call) override;
    void EndFrame() override {}
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }

    // The draws of the current (or last) frame, in order.
    const std::vector<DrawCall>& draws() const { return m_Draws; }
    const FrameSetup& lastSetup() const { return m_Setup; }
    // Buffers alive now, and how many uploads (creates and updates) happened so far.
    int liveMeshes() const { return m_LiveMeshes; }
    int liveTextures() const { return m_LiveTextures; }
    int meshUploads() const { return m_MeshUploads; }
    // Vertex count of a live mesh (0 when unknown).
    size_t vertexCount(GpuHandle mesh) const { return mesh < m_Sizes.size() ? m_Sizes[mesh] : 0; }

private:
    std::vector<DrawCall> m_Draws;
    std::vector<size_t> m_Sizes{0};
    FrameSetup m_Setup;
    GpuHandle m_NextTexture = 1;
    int m_LiveMeshes = 0, m_LiveTextures = 0, m_MeshUploads = 0;
};

}  // namespace rf
