/*
 * Turns the active canvases into a single mesh and draws it over the finished frame. DrawOverlay
 * calls Build, which has Fill lay out the canvases and collect their geometry, then commits the
 * atlas; only after that are the batches drawn. The builder and the counters start afresh with
 * each Fill, while the atlas and the mesh are kept from frame to frame.
 */
#include "engine/ui/UIRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rf {

UIRenderer::UIRenderer(RenderPipeline& pipeline) : m_Pipeline(pipeline), m_Builder(m_Atlas) {
    m_Pipeline.AddOverlay(this);
}

UIRenderer::~UIRenderer() {
    m_Pipeline.RemoveOverlay(this);
    if (m_Mesh) m_Pipeline.device().DestroyMesh(m_Mesh);
}

void UIRenderer::Build(int width, int height) {
    // Read before filling, because adding pictures during Fill can empty the atlas and change the
    // number.
    const uint64_t generation = m_Atlas.generation();
    Fill(width, height);
    m_Atlas.Commit();
    // The atlas ran full and was emptied: the geometry points at places it no longer has.
    if (m_Atlas.generation() != generation) {
        // Fill clears the geometry and the counters first, so the repeat counts nothing twice.
        Fill(width, height);
        m_Atlas.Commit();
    }
    m_Stats.vertices = static_cast<int>(m_Builder.vertices().size());
}

void UIRenderer::Fill(int width, int height) {
    m_Stats = UIStats{};
    m_Builder.Clear();
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        ++m_Stats.canvases;
        canvas->UpdateLayout(width, height);
        for (const UINode& node : canvas->nodes()) {
            if (node.alpha <= 0.0f) continue;
            graphics.clear();
            node.rect->gameObject().GetComponents<Graphic>(graphics);
            for (Graphic* g : graphics) {
                if (!g->enabled()) continue;
                m_Builder.SetState(node.clip, node.clipped, node.alpha);
                // Set again for each graphic so that none inherits the blend of the one before;
                // whatever is not Additive is drawn as Alpha.
                m_Builder.SetBlend(g->blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha);
                g->Populate(m_Builder, node);
                ++m_Stats.graphics;
            }
        }
    }
}

void UIRenderer::DrawOverlay(RenderPipeline& pipeline, int width, int height) {
    Build(width, height);
    if (m_Builder.indices().empty()) return;
    GraphicsDevice& device = pipeline.device();
    // The handle stays 0 until a frame has something to draw; later frames refill the same mesh.
    if (!m_Mesh)
        m_Mesh = device.CreateMesh(m_Builder.vertices(), m_Builder.indices(), true);
    else
        device.UpdateMesh(m_Mesh, m_Builder.vertices(), m_Builder.indices());
    // The vertices are already in pixels, so the projection goes in as the model matrix: at width
    // 800, x = 400 lands on 0, the middle of clip space.
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    for (const UIBatch& b : m_Builder.batches()) {
        DrawCall call;
        call.mesh = m_Mesh;
        call.firstIndex = b.firstIndex;
        call.indexCount = b.indexCount;
        call.shader = ShaderKind::Unlit;
        call.blend = b.blend;
        call.depthWrite = false;
        call.cullBack = false;
        call.model = ortho;
        call.texture = pipeline.UploadTexture(b.texture);
        call.screenSpace = true;
        device.Draw(call);
        ++m_Stats.batches;
    }
}

}  // namespace rf
