#pragma once
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace rf {

// Holds the mesh that the object's MeshRenderer draws. Several filters may share one mesh.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh) : m_Mesh(std::move(mesh)) {}
    const MeshPtr& mesh() const { return m_Mesh; }
    void SetMesh(MeshPtr mesh) { m_Mesh = std::move(mesh); }

private:
    MeshPtr m_Mesh;
};

}  // namespace rf
