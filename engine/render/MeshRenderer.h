#pragma once
#include "engine/render/Renderer.h"

namespace rf {

// Draws the mesh of the object's MeshFilter with its material.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr material) { m_Material = std::move(material); }
    const Mesh* renderMesh() override;
};

}  // namespace rf
