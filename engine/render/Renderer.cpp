/*
 * Swaps the shared material for a clone, or for a default material when none was set.
 */
#include "engine/render/Renderer.h"

namespace rf {

const MaterialPtr& Renderer::material() {
    if (!m_OwnMaterial) {
        m_Material = m_Material ? m_Material->Clone() : std::make_shared<Material>();
        m_Material->SetName(m_Material->name() + " (Instance)");
        m_OwnMaterial = true;
    }
    return m_Material;
}

}  // namespace rf
