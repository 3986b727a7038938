#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace rf {

class RenderPipeline;

// Base of everything drawn from a mesh and a material: the render pipeline finds every
// enabled renderer of an active object in the loaded scenes each frame.
class Renderer : public Component {
public:
    // The material shared with other renderers; a change to it repaints all of them.
    const MaterialPtr& sharedMaterial() const { return m_Material; }
    void SetSharedMaterial(MaterialPtr material) { m_Material = std::move(material); }
    // This renderer's own material: the first call replaces the shared one with a copy,
    // so later changes touch this renderer only.
    const MaterialPtr& material();
    void SetMaterial(MaterialPtr material) { SetSharedMaterial(std::move(material)); }

    // Orders transparent draws before their distance does (lower first).
    int sortingOrder = 0;

    // What to draw this frame, in this object's local space (nullptr: nothing).
    virtual const Mesh* renderMesh() = 0;
    // Local space to world space for renderMesh. Batches place opaque meshes by the
    // transform chain instead, so an override only counts for transparent materials or
    // with batching off.
    virtual glm::mat4 renderMatrix() { return transform().localToWorldMatrix(); }

protected:
    MaterialPtr m_Material;

private:
    friend class RenderPipeline;
    bool m_OwnMaterial = false;
    // Batching bookkeeping of the pipeline: pose relative to the batch root and how many
    // frames it has stayed there.
    glm::mat4 m_BatchPose{0.0f};
    const Mesh* m_BatchMesh = nullptr;
    uint64_t m_BatchMeshVersion = 0;
    int m_StillFrames = -1;
};

}  // namespace rf
