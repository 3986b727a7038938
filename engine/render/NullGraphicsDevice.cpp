/*
 * Does bookkeeping in place of GPU work: mesh handles index a list of vertex counts, and the draws
 * recorded since BeginFrame stay readable until the next one.
 */
#include "engine/render/NullGraphicsDevice.h"

namespace rf {

GpuHandle NullGraphicsDevice::CreateMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>&, bool) {
    // The list starts with one entry, so the first mesh gets handle 1 and 0 can mean no mesh.
    m_Sizes.push_back(vertices.size());
    ++m_LiveMeshes;
    ++m_MeshUploads;
    return static_cast<GpuHandle>(m_Sizes.size() - 1);
}

void NullGraphicsDevice::UpdateMesh(GpuHandle mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>&) {
    if (mesh > 0 && mesh < m_Sizes.size()) m_Sizes[mesh] = vertices.size();
    ++m_MeshUploads;
}

void NullGraphicsDevice::DestroyMesh(GpuHandle mesh) {
    if (mesh > 0 && mesh < m_Sizes.size()) {
        // The slot stays in the list, so the handles of other meshes keep their index.
        m_Sizes[mesh] = 0;
        --m_LiveMeshes;
    }
}

GpuHandle NullGraphicsDevice::CreateTexture(int, int, const uint8_t*) {
    ++m_LiveTextures;
    return m_NextTexture++;
}

void NullGraphicsDevice::DestroyTexture(GpuHandle texture) {
    if (texture) --m_LiveTextures;
}

void NullGraphicsDevice::BeginFrame(const FrameSetup& setup) {
    m_Setup = setup;
    m_Draws.clear();
    m_DrawCalls = 0;
}

void NullGraphicsDevice::Draw(const DrawCall& call) {
    m_Draws.push_back(call);
    ++m_DrawCalls;
}

}  // namespace rf
