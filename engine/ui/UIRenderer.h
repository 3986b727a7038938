#pragma once
#include <vector>

#include "engine/render/RenderPipeline.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIMeshBuilder.h"

namespace rf {

// What the last UI frame cost.
struct UIStats {
    int canvases = 0;
    int graphics = 0;
    int vertices = 0;
    int batches = 0;  // draw calls issued for the UI
};

// Draws every canvas after the 3D scene, in one pass through the pipeline's device: the
// canvases are laid out for the frame's size, their graphics fill one vertex buffer in
// hierarchy order, and each run of one texture is one draw call (with the atlas, a screen
// of widgets is a handful). With the null device the same geometry is built and counted.
//
// Lifetime: registers with the pipeline on construction and leaves it on destruction;
// the pipeline must outlive it.
class UIRenderer final : public RenderOverlay {
public:
    explicit UIRenderer(RenderPipeline& pipeline);
    ~UIRenderer() override;
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void DrawOverlay(RenderPipeline& pipeline, int width, int height) override;
    // Lays out and fills the geometry of all canvases for a screen size, without drawing.
    void Build(int width, int height);

    const UIStats& stats() const { return m_Stats; }
    const UIMeshBuilder& geometry() const { return m_Builder; }
    UIAtlas& atlas() { return m_Atlas; }

private:
    // Lays out the canvases and fills the builder (no atlas upload).
    void Fill(int width, int height);

    RenderPipeline& m_Pipeline;
    UIAtlas m_Atlas;
    UIMeshBuilder m_Builder;
    GpuHandle m_Mesh = 0;
    UIStats m_Stats;
};

}  // namespace rf
