/*
 * Keeps a mesh's bounds and version in step with its triangles. MarkChanged rebuilds the bounds
 * from every vertex, while Append only extends them, so after direct edits MarkChanged must run
 * before Append.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace rf {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : m_Vertices(std::move(vertices)), m_Indices(std::move(indices)) {
    MarkChanged();
}

void Mesh::MarkChanged() {
    m_Version = s_NextVersion++;
    if (m_Vertices.empty()) {
        m_Min = m_Max = glm::vec3(0.0f);
        return;
    }
    m_Min = m_Max = m_Vertices[0].position;
    for (const Vertex& v : m_Vertices) {
        m_Min = glm::min(m_Min, v.position);
        m_Max = glm::max(m_Max, v.position);
    }
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    // The appended indices count from the other mesh's first vertex, so they shift by the vertices
    // already here: with 4 present, index 0 becomes 4.
    const auto base = static_cast<uint32_t>(m_Vertices.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    // A mirroring transform flips the winding; swap two corners to keep faces outward.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (const Vertex& v : other.m_Vertices) {
        Vertex t = v;
        t.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        // A normal that collapses to zero length keeps its old value, avoiding a division by zero.
        t.normal = len > 0.0f ? n / len : v.normal;
        m_Vertices.push_back(t);
    }
    // Leftover indices that form no full triangle are dropped.
    for (size_t i = 0; i + 2 < other.m_Indices.size(); i += 3) {
        const uint32_t a = other.m_Indices[i] + base, b = other.m_Indices[i + 1] + base,
                       c = other.m_Indices[i + 2] + base;
        m_Indices.push_back(a);
        m_Indices.push_back(mirrored ? c : b);
        m_Indices.push_back(mirrored ? b : c);
    }
    // Grow the bounds by the new vertices only: batches append hundreds of meshes.
    const bool wasEmpty = base == 0;
    for (size_t i = base; i < m_Vertices.size(); ++i) {
        const glm::vec3& p = m_Vertices[i].position;
        // An empty mesh has zero bounds; starting from the first vertex keeps the origin out of
        // the box.
        if (wasEmpty && i == base) m_Min = m_Max = p;
        m_Min = glm::min(m_Min, p);
        m_Max = glm::max(m_Max, p);
    }
    m_Version = s_NextVersion++;
}

}  // namespace rf
