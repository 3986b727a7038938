#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace rf {

// A triangle list in an object's local space. Triangles wind so that, seen from the side
// their normal points to, (b - a) x (c - a) points along the normal.
// Share meshes through MeshPtr; after editing vertices or indices call MarkChanged so the
// renderer uploads (and re-batches) it.
class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    std::vector<Vertex>& vertices() { return m_Vertices; }
    const std::vector<Vertex>& vertices() const { return m_Vertices; }
    std::vector<uint32_t>& indices() { return m_Indices; }
    const std::vector<uint32_t>& indices() const { return m_Indices; }
    size_t vertexCount() const { return m_Vertices.size(); }
    size_t triangleCount() const { return m_Indices.size() / 3; }
    void MarkChanged();
    uint64_t version() const { return m_Version; }
    // Bounds in local space, kept with MarkChanged.
    const glm::vec3& boundsMin() const { return m_Min; }
    const glm::vec3& boundsMax() const { return m_Max; }
    glm::vec3 boundsCenter() const { return (m_Min + m_Max) * 0.5f; }

    // Appends another mesh's triangles, moved by `transform` (normals follow it).
    void Append(const Mesh& other, const glm::mat4& transform);

private:
    std::vector<Vertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    glm::vec3 m_Min{0.0f}, m_Max{0.0f};
    uint64_t m_Version = s_NextVersion++;
    // Versions are unique across all meshes, so (address, version) names one content even
    // when a new mesh reuses a freed one's address.
    static inline uint64_t s_NextVersion = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace rf
