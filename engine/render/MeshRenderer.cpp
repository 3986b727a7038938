/*
 * Looks the mesh up through the object's MeshFilter at each call, giving null when there is no
 * filter or no mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"

namespace rf {

const Mesh* MeshRenderer::renderMesh() {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter && filter->mesh() ? filter->mesh().get() : nullptr;
}

}  // namespace rf
