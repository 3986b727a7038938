#pragma once
#include <glm/glm.hpp>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/BillboardBatch.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace rf {

class Engine;
class Renderer;
class Transform;
class Camera;
class RenderPipeline;

// Something drawn over the scene at the end of each frame through the same device (the UI).
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    // Issues the overlay's draws; the frame's size in pixels.
    virtual void DrawOverlay(RenderPipeline& pipeline, int width, int height) = 0;
};

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int opaqueDraws = 0;
    int transparentDraws = 0;
    int batches = 0;           // batch chunks drawn
    int batchedRenderers = 0;  // renderers drawn inside batches
    int singleRenderers = 0;   // renderers drawn on their own
    int culled = 0;            // renderers and chunks outside the view
    int batchRebuilds = 0;     // chunks whose vertices were rebuilt this frame
    int billboards = 0;
    int billboardSpans = 0;
};

// Draws the loaded scenes from the main camera through a graphics device, once a frame:
// opaque renderers front to back, then transparent renderers, sprites and billboards back
// to front.
//
// Batching: opaque renderers that share a material and a hierarchy root are merged into
// one vertex buffer in the root's space, drawn with the root's matrix. Turning or moving
// the root (a tower turning) costs nothing; a piece moving inside the hierarchy leaves the
// batch and is drawn alone until it has kept still for a while, and the batch is rebuilt
// only when its members change.
//
// Lifetime: the device and the engine (when attached) must outlive the pipeline.
class RenderPipeline {
public:
    explicit RenderPipeline(GraphicsDevice& device);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // Renders at the render point of every frame of `engine`.
    void Attach(Engine& engine);
    void Detach();

    // The drawable size in pixels.
    void SetViewport(int width, int height);
    int width() const { return m_Width; }
    int height() const { return m_Height; }

    // Draws one frame of the loaded scenes of the current engine.
    void Render();

    GraphicsDevice& device() { return m_Device; }

    // Overlays: drawn after the scene in the order added (not owned; remove before it dies).
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);
    // The device's copy of a texture, uploaded again when its pixels changed (overlays).
    GpuHandle UploadTexture(const Texture* texture) { return TextureHandle(texture); }
    const RenderStats& stats() const { return m_Stats; }

    bool batching = true;
    // The direction the light travels (world space).
    glm::vec3 lightDirection{-0.45f, -0.75f, 0.5f};
    // Frames a piece that moved inside its hierarchy waits before it rejoins a batch.
    int settleFrames = 30;
    // Largest vertex count of one batch chunk.
    size_t maxChunkVertices = 16384;

private:
    struct Item {
        GpuHandle mesh;
        uint32_t indexCount;
        uint32_t firstIndex;
        const Material* material;
        glm::mat4 model;
        float depth;
        int order;
        BlendMode blendOverride;
        bool isBillboard;
        GpuHandle texture;
    };
    struct Member {
        const Mesh* mesh;
        uint64_t version;
        glm::mat4 pose;
        bool operator==(const Member& o) const { return mesh == o.mesh && version == o.version && pose == o.pose; }
    };
    struct Chunk {
        GpuHandle buffer = 0;
        uint32_t indexCount = 0;
        glm::vec3 center{0.0f};  // root space
        float radius = 0.0f;
        int members = 0;
    };
    struct Group {
        MaterialPtr material;
        Transform* root = nullptr;
        std::vector<Member> built;
        std::vector<Member> current;
        std::vector<Renderer*> currentRenderers;
        std::vector<Chunk> chunks;
        uint64_t frame = 0;
    };
    struct CacheEntry {
        uint64_t version = 0;
        GpuHandle handle = 0;
        uint64_t frame = 0;
    };
    using GroupKey = std::pair<const Material*, const Transform*>;

    GpuHandle MeshHandle(const Mesh& mesh);
    GpuHandle TextureHandle(const Texture* texture);
    void RebuildGroup(Group& group);
    void ReleaseUnused();
    void AddSingle(Renderer& r, const Mesh& mesh, const Material& material, const glm::mat4& world, bool transparent);
    bool Visible(const glm::vec3& center, float radius) const;
    void Submit(const Item& item);

    GraphicsDevice& m_Device;
    Engine* m_Engine = nullptr;
    int m_HookId = 0;
    int m_Width = 540, m_Height = 960;
    uint64_t m_Frame = 0;
    bool m_WarnedNoCamera = false;
    RenderStats m_Stats;

    glm::mat4 m_ViewProj{1.0f};
    glm::vec3 m_CameraPos{0.0f}, m_CameraForward{0.0f, 0.0f, 1.0f};
    glm::vec4 m_Planes[6];
    std::vector<Item> m_Opaque, m_Transparent;
    std::map<GroupKey, Group> m_Groups;
    std::unordered_map<const Mesh*, CacheEntry> m_Meshes;
    std::unordered_map<const Texture*, CacheEntry> m_Textures;
    std::vector<RenderOverlay*> m_Overlays;
    void DrawOverlays();
    BillboardBatch m_Billboards;
    Mesh m_BillboardMesh;
    GpuHandle m_BillboardBuffer = 0;
};

}  // namespace rf
