/*
 * Turns the loaded objects into sorted draw calls, once per Render. Each usable renderer becomes
 * an item of its own through AddSingle or a member of a group keyed by material and root, and a
 * group's merged chunks are rebuilt only when its members differ from those last built. Billboards
 * are gathered in the same walk and share one dynamic buffer. The sorted items are submitted
 * between BeginFrame and EndFrame. ReleaseUnused comes last, because it judges by the frame number
 * that each use stamps on cache entries and groups.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BillboardSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace rf {

namespace {
// GPU copies unused for this many frames are freed (objects switched off for a while).
constexpr uint64_t kKeepUnusedFrames = 120;

// Takes the longest of the three axis columns and ignores translation. With rotation and scale (1,
// 3, 2) the result is 3, so a bounding radius multiplied by it still encloses the scaled shape.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// The pose of `t` in the space of `root`, from the local poses in between. Unlike
// inverse(root) * world it is exact, so turning the root never looks like a piece moving.
glm::mat4 PoseUnder(const Transform& t, const Transform* root) {
    glm::mat4 m(1.0f);
    // Climbs from the piece to its root, putting each parent's pose on the left. The root's own
    // pose is left out, so a renderer sitting on the root itself gets the identity.
    for (const Transform* p = &t; p && p != root; p = p->parent()) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), p->localPosition()) *
                                glm::mat4_cast(p->localRotation()) * glm::scale(glm::mat4(1.0f), p->localScale());
        m = local * m;
    }
    return m;
}

BlendMode BlendOf(const Material& m) {
    switch (m.renderMode()) {
        case RenderMode::Opaque:
            return BlendMode::Opaque;
        case RenderMode::Transparent:
            return BlendMode::Alpha;
        case RenderMode::Additive:
            return BlendMode::Additive;
    }
    return BlendMode::Opaque;
}
}  // namespace

RenderPipeline::RenderPipeline(GraphicsDevice& device) : m_Device(device) {}

RenderPipeline::~RenderPipeline() {
    // Detach comes first so that the engine is not left with a hook that captured this pipeline.
    Detach();
    for (auto& [key, group] : m_Groups)
        for (Chunk& c : group.chunks) m_Device.DestroyMesh(c.buffer);
    for (auto& [mesh, entry] : m_Meshes) m_Device.DestroyMesh(entry.handle);
    for (auto& [tex, entry] : m_Textures) m_Device.DestroyTexture(entry.handle);
    if (m_BillboardBuffer) m_Device.DestroyMesh(m_BillboardBuffer);
}

void RenderPipeline::Attach(Engine& engine) {
    // Dropping an earlier hook first means that attaching twice still renders once a frame.
    Detach();
    m_Engine = &engine;
    m_HookId = engine.AddHook(FramePhase::Render, [this](float) { Render(); });
}

void RenderPipeline::Detach() {
    // A second call does nothing, because the engine pointer is cleared below.
    if (m_Engine) m_Engine->RemoveHook(m_HookId);
    m_Engine = nullptr;
    m_HookId = 0;
}

void RenderPipeline::AddOverlay(RenderOverlay* overlay) {
    // Null and repeated overlays are ignored, so each one is drawn once a frame.
    if (overlay && std::find(m_Overlays.begin(), m_Overlays.end(), overlay) == m_Overlays.end())
        m_Overlays.push_back(overlay);
}

void RenderPipeline::RemoveOverlay(RenderOverlay* overlay) {
    m_Overlays.erase(std::remove(m_Overlays.begin(), m_Overlays.end(), overlay), m_Overlays.end());
}

void RenderPipeline::DrawOverlays() {
    for (RenderOverlay* o : m_Overlays) o->DrawOverlay(*this, m_Width, m_Height);
}

void RenderPipeline::SetViewport(int width, int height) {
    // Sizes are kept at 1 or more because Render divides width by height; a 0 x 0 window becomes 1
    // x 1.
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
}

GpuHandle RenderPipeline::MeshHandle(const Mesh& mesh) {
    // A first lookup inserts an entry with handle 0, which is the sign to create the buffer. Later
    // calls upload only when the mesh's version has moved on, and the frame stamp keeps
    // ReleaseUnused from freeing the copy.
    CacheEntry& e = m_Meshes[&mesh];
    if (e.handle && e.version != mesh.version()) {
        m_Device.UpdateMesh(e.handle, mesh.vertices(), mesh.indices());
    } else if (!e.handle) {
        e.handle = m_Device.CreateMesh(mesh.vertices(), mesh.indices(), false);
    }
    e.version = mesh.version();
    e.frame = m_Frame;
    return e.handle;
}

GpuHandle RenderPipeline::TextureHandle(const Texture* texture) {
    if (!texture) return 0;
    CacheEntry& e = m_Textures[texture];
    if (!e.handle || e.version != texture->version()) {
        // A changed texture is destroyed and created anew, so its handle may change; callers
        // should ask for it each frame instead of storing it.
        if (e.handle) m_Device.DestroyTexture(e.handle);
        e.handle = m_Device.CreateTexture(texture->width(), texture->height(), texture->pixels().data());
        e.version = texture->version();
    }
    e.frame = m_Frame;
    return e.handle;
}

bool RenderPipeline::Visible(const glm::vec3& c, float radius) const {
    for (const glm::vec4& p : m_Planes) {
        // A sphere is rejected only when it lies wholly behind one plane. With radius 2, a centre
        // 1.5 behind the plane is kept and one 2.5 behind is culled. A sphere near a corner can
        // pass although it is out of view, which costs a draw but loses nothing.
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    }
    return true;
}

void RenderPipeline::AddSingle(Renderer& r, const Mesh& mesh, const Material& material, const glm::mat4& world,
                               bool transparent) {
    const glm::vec3 center = glm::vec3(world * glm::vec4(mesh.boundsCenter(), 1.0f));
    // Half the bounds' diagonal encloses the box at any rotation: a 2 x 2 x 1 box has diagonal 3,
    // so radius 1.5, or 3 at scale 2.
    const float radius = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f * MaxScale(world);
    if (!Visible(center, radius)) {
        ++m_Stats.culled;
        return;
    }
    ++m_Stats.singleRenderers;
    // The upload happens only past the cull test, so a mesh that stays out of view for long loses
    // its GPU copy too and is uploaded again on return. Depth is measured along the camera's
    // forward axis, not as straight distance.
    Item item{MeshHandle(mesh),
              static_cast<uint32_t>(mesh.indices().size()),
              0,
              &material,
              world,
              glm::dot(center - m_CameraPos, m_CameraForward),
              r.sortingOrder,
              BlendOf(material),
              false,
              0};
    (transparent ? m_Transparent : m_Opaque).push_back(item);
}

// Bakes each member's pose into merged vertices in root space, which is why the chunks stay valid
// while the root itself moves.
void RenderPipeline::RebuildGroup(Group& group) {
    ++m_Stats.batchRebuilds;
    std::vector<Chunk> chunks;
    Mesh combined;
    size_t reuse = 0;
    // Closes the chunk being filled and leaves `combined` empty for the next; with nothing
    // gathered it does nothing.
    auto flush = [&](int members) {
        if (combined.indices().empty()) return;
        Chunk c;
        c.center = combined.boundsCenter();
        c.radius = glm::length(combined.boundsMax() - combined.boundsMin()) * 0.5f;
        c.indexCount = static_cast<uint32_t>(combined.indices().size());
        c.members = members;
        // Reuse the old buffers before making new ones.
        if (reuse < group.chunks.size()) {
            c.buffer = group.chunks[reuse++].buffer;
            m_Device.UpdateMesh(c.buffer, combined.vertices(), combined.indices());
        } else {
            c.buffer = m_Device.CreateMesh(combined.vertices(), combined.indices(), false);
        }
        chunks.push_back(c);
        combined = Mesh();
    };
    int members = 0;
    for (const Member& m : group.current) {
        // Meshes are never split: the chunk is closed before the member that would overflow it.
        // With a limit of 16384 and meshes of 7000 vertices, the third would make 21000 and so
        // starts a second chunk. The check for an empty chunk lets a mesh above the limit through.
        if (!combined.vertices().empty() && combined.vertexCount() + m.mesh->vertexCount() > maxChunkVertices) {
            flush(members);
            members = 0;
        }
        combined.Append(*m.mesh, m.pose);
        ++members;
    }
    flush(members);
    // Old buffers beyond those reused are freed: going from five chunks to three destroys the last
    // two.
    for (size_t i = reuse; i < group.chunks.size(); ++i) m_Device.DestroyMesh(group.chunks[i].buffer);
    group.chunks = std::move(chunks);
    // Records what the chunks now hold; Render compares against it, and without it would rebuild
    // every frame.
    group.built = group.current;
}

void RenderPipeline::ReleaseUnused() {
    for (auto it = m_Groups.begin(); it != m_Groups.end();) {
        // Groups get no grace period: one that gained no member this frame is dropped now, along
        // with its raw root pointer.
        if (it->second.frame != m_Frame) {
            for (Chunk& c : it->second.chunks) m_Device.DestroyMesh(c.buffer);
            it = m_Groups.erase(it);
        } else {
            ++it;
        }
    }
    // The caches are swept every 30th frame only, so an unused copy goes 121 to 150 frames after
    // its last use.
    if (m_Frame % 30 != 0) return;
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        if (m_Frame - it->second.frame > kKeepUnusedFrames) {
            m_Device.DestroyMesh(it->second.handle);
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (m_Frame - it->second.frame > kKeepUnusedFrames) {
            m_Device.DestroyTexture(it->second.handle);
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderPipeline::Submit(const Item& item) {
    DrawCall call;
    call.mesh = item.mesh;
    call.firstIndex = item.firstIndex;
    call.indexCount = item.indexCount;
    call.model = item.model;
    call.sortDepth = item.depth;
    // Billboard items carry a null material, so they must branch off before the material is
    // dereferenced.
    if (item.isBillboard) {
        call.shader = ShaderKind::Unlit;
        call.blend = item.blendOverride;
        // Without depth writes, a quad drawn earlier cannot hide what is drawn after it.
        call.depthWrite = false;
        call.cullBack = false;
        call.texture = item.texture;
    } else {
        const Material& m = *item.material;
        call.shader = m.shader();
        call.blend = BlendOf(m);
        call.depthWrite = call.blend == BlendMode::Opaque;
        // Lit shapes hide their back faces; flat unlit pictures show both sides.
        call.cullBack = m.shader() == ShaderKind::Lit;
        call.colorMain = m.GetColor("_ColorMain");
        call.midColor = m.GetColor("_MidColor");
        call.specColor = m.GetColor("_SpecColor");
        // A material without this property counts as fully opaque.
        call.alpha = m.HasProperty("_Alpha") ? m.GetFloat("_Alpha") : 1.0f;
        const TexturePtr tex = m.GetTexture("_Texture");
        call.texture = TextureHandle(tex.get());
    }
    m_Device.Draw(call);
}

void RenderPipeline::Render() {
    // Raised before any use, so real frames start at 1 and 0 can mark a group as stale.
    ++m_Frame;
    m_Stats = RenderStats{};
    m_Opaque.clear();
    m_Transparent.clear();

    FrameSetup setup;
    setup.width = m_Width;
    setup.height = m_Height;
    setup.lightDirection = lightDirection;
    Camera* camera = Camera::main();
    if (!camera) {
        // Warns once for each spell without a camera; the flag is reset when one is found again.
        if (!m_WarnedNoCamera) {
            Debug::LogWarning(
                "[RenderPipeline:Render] the scene has no enabled Camera; add a Camera component to draw it");
            m_WarnedNoCamera = true;
        }
        setup.clearColor = glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
        m_Device.BeginFrame(setup);
        // Overlays still draw over the plain background. No group is stamped on this path, so
        // ReleaseUnused frees all batches and they are rebuilt once a camera returns.
        DrawOverlays();
        m_Device.EndFrame();
        ReleaseUnused();
        return;
    }
    m_WarnedNoCamera = false;
    setup.view = camera->ViewMatrix();
    setup.projection = camera->ProjectionMatrix(static_cast<float>(m_Width) / static_cast<float>(m_Height));
    setup.cameraPosition = camera->transform().position();
    setup.clearColor = camera->backgroundColor;
    setup.gradient = camera->gradientBackground;
    setup.backgroundTop = camera->backgroundTop;
    setup.backgroundBottom = camera->backgroundBottom;
    setup.fogColor = camera->fogColor;
    // Equal or reversed distances leave FrameSetup's own fog range in place.
    if (camera->fogEnd > camera->fogStart) {
        setup.fogStart = camera->fogStart;
        setup.fogEnd = camera->fogEnd;
    }
    m_ViewProj = setup.projection * setup.view;
    m_CameraPos = setup.cameraPosition;
    m_CameraForward = camera->transform().forward();
    // Frustum planes (inside: dot(n, p) + d >= 0), from the rows of the view-projection.
    const glm::mat4 t = glm::transpose(m_ViewProj);
    // glm indexes by column, so the transpose makes t[i] the i-th row. Clip space requires -w <= x
    // <= w: row 3 plus row 0 tests the left side, row 3 minus row 0 the right, and y and z follow
    // alike.
    const glm::vec4 rows[4] = {t[0], t[1], t[2], t[3]};
    m_Planes[0] = rows[3] + rows[0];
    m_Planes[1] = rows[3] - rows[0];
    m_Planes[2] = rows[3] + rows[1];
    m_Planes[3] = rows[3] - rows[1];
    m_Planes[4] = rows[3] + rows[2];
    m_Planes[5] = rows[3] - rows[2];
    // Dividing by the normal's length, with the offset included, turns plane results into world
    // distances that Visible can compare with a radius.
    for (glm::vec4& p : m_Planes) p /= glm::length(glm::vec3(p));

    // Gather renderers and billboard sources in creation order.
    m_Billboards.Clear();
    // Only the member lists are emptied; `built` and the chunks stay, to be compared with this
    // frame's members.
    for (auto& [key, group] : m_Groups) {
        group.current.clear();
        group.currentRenderers.clear();
    }
    ForEachLoadedObject(false, [&](GameObject& go) {
        for (const auto& component : go.components()) {
            Component* c = component.get();
            if (!c->enabled() || c->IsDestroying()) continue;
            if (auto* source = dynamic_cast<BillboardSource*>(c)) source->CollectBillboards(m_Billboards);
            auto* r = dynamic_cast<Renderer*>(c);
            if (!r) continue;
            const Mesh* mesh = r->renderMesh();
            const MaterialPtr& material = r->sharedMaterial();
            if (!mesh || mesh->indices().empty() || !material) continue;
            const glm::mat4 world = r->renderMatrix();
            // Transparent pieces stay out of batches because each needs its own depth in the
            // back-to-front sort.
            if (material->IsTransparent() || !batching) {
                AddSingle(*r, *mesh, *material, world, material->IsTransparent());
                continue;
            }
            Transform* root = r->transform().root();
            const glm::mat4 pose = PoseUnder(r->transform(), root);
            if (r->m_StillFrames < 0) {
                r->m_StillFrames = settleFrames;  // new pieces join at once
            } else if (pose != r->m_BatchPose || mesh != r->m_BatchMesh || mesh->version() != r->m_BatchMeshVersion) {
                r->m_StillFrames = 0;
            } else if (r->m_StillFrames < settleFrames) {
                ++r->m_StillFrames;
            }
            r->m_BatchPose = pose;
            r->m_BatchMesh = mesh;
            r->m_BatchMeshVersion = mesh->version();
            if (r->m_StillFrames < settleFrames) {
                AddSingle(*r, *mesh, *material, world, false);
                continue;
            }
            Group& g = m_Groups[{material.get(), root}];
            // Holding the material keeps it alive, so the address used in the key cannot pass to
            // another material while the group exists.
            g.material = material;
            g.root = root;
            g.frame = m_Frame;
            g.current.push_back({mesh, mesh->version(), pose});
            g.currentRenderers.push_back(r);
        }
        return false;
    });

    for (auto& [key, group] : m_Groups) {
        if (group.frame != m_Frame) continue;
        if (group.current.size() == 1) {
            // A batch of one is the renderer's own mesh.
            Renderer* r = group.currentRenderers.front();
            AddSingle(*r, *group.current.front().mesh, *group.material, r->renderMatrix(), false);
            group.frame = 0;  // frees its chunks, if it had any
            continue;
        }
        // Order counts in this comparison as well as mesh, version and pose. The root's motion is
        // not part of it, so it never causes a rebuild.
        if (group.current != group.built) RebuildGroup(group);
        const glm::mat4 rootWorld = group.root->localToWorldMatrix();
        const float scale = MaxScale(rootWorld);
        for (const Chunk& c : group.chunks) {
            // Chunk bounds are in root space and are moved to world space here; a chunk is culled
            // as a whole.
            const glm::vec3 center = glm::vec3(rootWorld * glm::vec4(c.center, 1.0f));
            if (!Visible(center, c.radius * scale)) {
                ++m_Stats.culled;
                continue;
            }
            ++m_Stats.batches;
            m_Stats.batchedRenderers += c.members;
            m_Opaque.push_back({c.buffer, c.indexCount, 0, group.material.get(), rootWorld,
                                glm::dot(center - m_CameraPos, m_CameraForward), 0, BlendMode::Opaque, false, 0});
        }
    }

    if (!m_Billboards.spans().empty()) {
        const Transform& ct = camera->transform();
        // The quads are built from the camera's axes, so their vertices are uploaded anew every
        // frame that has billboards.
        m_Billboards.BuildQuads(ct.right(), ct.up(), ct.forward(), m_CameraPos, m_BillboardMesh);
        if (!m_BillboardBuffer) {
            m_BillboardBuffer = m_Device.CreateMesh(m_BillboardMesh.vertices(), m_BillboardMesh.indices(), true);
        } else {
            m_Device.UpdateMesh(m_BillboardBuffer, m_BillboardMesh.vertices(), m_BillboardMesh.indices());
        }
        uint32_t first = 0;
        for (const BillboardBatch::Span& span : m_Billboards.spans()) {
            // Each quad takes six indices and spans lie one after another in the buffer: spans of
            // 10 and 4 quads start at index 0 and 60.
            const auto count = static_cast<uint32_t>(span.count * 6);
            m_Transparent.push_back({m_BillboardBuffer, count, first, nullptr, glm::mat4(1.0f),
                                     glm::dot(span.center - m_CameraPos, m_CameraForward), 0,
                                     span.blend == BillboardBlend::Additive ? BlendMode::Additive : BlendMode::Alpha,
                                     true, TextureHandle(span.texture.get())});
            first += count;
            m_Stats.billboards += static_cast<int>(span.count);
            ++m_Stats.billboardSpans;
        }
    }

    // Drawing near surfaces first lets the depth test reject hidden pixels behind them. The stable
    // sort keeps equal depths in gathering order, so ties do not swap between frames.
    std::stable_sort(m_Opaque.begin(), m_Opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(m_Transparent.begin(), m_Transparent.end(), [](const Item& a, const Item& b) {
        // Sorting order outranks depth: an item of order 1 at depth 50 is drawn after one of order
        // 0 at depth 5. Billboards have order 0.
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    m_Device.BeginFrame(setup);
    // Opaque items go first, so blended ones mix with finished colours and can be hidden by the
    // depth already written.
    for (const Item& item : m_Opaque) Submit(item);
    for (const Item& item : m_Transparent) Submit(item);
    DrawOverlays();
    m_Device.EndFrame();
    m_Stats.opaqueDraws = static_cast<int>(m_Opaque.size());
    m_Stats.transparentDraws = static_cast<int>(m_Transparent.size());
    // Read after the overlays have drawn, so it can exceed the sum of the two counts above.
    m_Stats.drawCalls = m_Device.drawCalls();
    // Must follow DrawOverlays, since textures that overlays fetch through UploadTexture are
    // stamped there.
    ReleaseUnused();
}

}  // namespace rf
