/*
 * Runs whole frames of small scenes through the render pipeline and inspects what reached a null
 * device: the recorded draw calls, the mesh counts and the pipeline's statistics. The fixture puts
 * a camera in each scene, helpers add meshes at chosen depths, and advancing a frame is what makes
 * the pipeline draw. Draws and statistics describe the latest frame, so tests read them right
 * after it. The last test drives the billboard batch directly, without a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/BillboardBatch.h"
#include "engine/render/BillboardSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

namespace {

// A scene with a camera at the origin looking along +Z, drawn through the null device.
class RenderPipelineTest : public rftest::EngineFixture {
protected:
    // The base set-up comes first because the pipeline attaches to its engine. The camera is the
    // first object a test scene gets, which lets tests find it with objects().front().
    void SetUp() override {
        EngineFixture::SetUp();
        pipeline = std::make_unique<RenderPipeline>(device);
        pipeline->Attach(*engine);
        Make("Camera")->AddComponent<Camera>();
    }
    // Drops the pipeline before the base fixture tears down the engine it is attached to.
    void TearDown() override {
        pipeline.reset();
        EngineFixture::TearDown();
    }
    // The position is local, so with a parent it counts from that parent. Without a mesh the piece
    // shares the fixture's one box, so such pieces differ only in material and placement.
    GameObject* Piece(const std::string& name, MaterialPtr material, glm::vec3 position, Transform* parent = nullptr,
                      MeshPtr mesh = nullptr) {
        GameObject* go = Make(name, parent);
        go->AddComponent<MeshFilter>(mesh ? mesh : box);
        go->AddComponent<MeshRenderer>(std::move(material));
        go->transform().SetLocalPosition(position);
        return go;
    }
    // Each call builds a new material. Its main colour has full alpha, so it is the render mode
    // alone that puts its users in the transparent pass.
    static MaterialPtr Transparent(const std::string& name) {
        auto m = Material::Lit(name, glm::vec4(1.0f), glm::vec4(0.5f), glm::vec4(1.0f));
        m->SetRenderMode(RenderMode::Transparent);
        return m;
    }
    std::vector<float> Depths() const {
        std::vector<float> d;
        for (const DrawCall& c : device.draws()) d.push_back(c.sortDepth);
        return d;
    }

    NullGraphicsDevice device;  // outlives the pipeline
    std::unique_ptr<RenderPipeline> pipeline;
    MeshPtr box = MeshBuilder::Box({1, 1, 1});
    MaterialPtr red = Material::Lit("Red", {1, 0, 0, 1}, {0.5f, 0, 0, 1}, {1, 1, 1, 1});
    MaterialPtr blue = Material::Lit("Blue", {0, 0, 1, 1}, {0, 0, 0.5f, 1}, {1, 1, 1, 1});
};

TEST_F(RenderPipelineTest, OpaqueDrawsGoFrontToBackThenTransparentBackToFront) {
    Piece("far", red, {0, 0, 20});
    Piece("near", blue, {0, 0, 5});
    Piece("mid", red, {0, 0, 10});
    Piece("glassNear", Transparent("g1"), {0, 0, 3});
    Piece("glassFar", Transparent("g2"), {0, 0, 15});
    Piece("glassMid", Transparent("g3"), {0, 0, 8});
    Frames(1);
    // Opaque pieces at 20, 5 and 10 come out as 5, 10, 20; the glass at 3, 15 and 8 follows as 15,
    // 8, 3. Draw 3 is therefore the first glass one.
    EXPECT_EQ(Depths(), (std::vector<float>{5, 10, 20, 15, 8, 3}));
    ASSERT_EQ(device.draws().size(), 6u);
    EXPECT_EQ(device.draws()[0].blend, BlendMode::Opaque);
    EXPECT_TRUE(device.draws()[0].depthWrite);
    EXPECT_EQ(device.draws()[3].blend, BlendMode::Alpha);
    EXPECT_FALSE(device.draws()[3].depthWrite);  // later glass must still show what is behind it
}

TEST_F(RenderPipelineTest, SortingOrderComesBeforeDistanceAmongTransparentDraws) {
    auto sprite = Sprite::Create(Texture::Solid(10, 10, glm::vec4(1.0f)));
    GameObject* front = Make("ui");
    front->AddComponent<SpriteRenderer>(sprite)->sortingOrder = 1;
    front->transform().SetPosition({0, 0, 30});  // far, but ordered last
    Piece("glass", Transparent("g"), {0, 0, 4});
    Frames(1);
    ASSERT_EQ(device.draws().size(), 2u);
    // By distance alone the sprite at 30 would be drawn before the glass at 4. Its sorting order
    // of 1 against the glass's default moves it to the end.
    EXPECT_FLOAT_EQ(device.draws()[0].sortDepth, 4.0f);
    EXPECT_EQ(device.draws()[1].shader, ShaderKind::Unlit);
    EXPECT_FALSE(device.draws()[1].cullBack);  // a flat picture shows from both sides
}

TEST_F(RenderPipelineTest, AHundredLayerTowerDrawsInAFewBatchesAndTurningItRebuildsNothing) {
    Make("Tower");
    Transform& tower = scene().objects().back()->transform();
    tower.SetPosition({0, 0, 30});
    const MeshPtr sector = MeshBuilder::RingSector(1.0f, 2.5f, 0.0f, 80.0f, 0.4f);
    for (int layer = 0; layer < 100; ++layer) {
        GameObject* ring = Make("Layer", &tower);
        ring->transform().SetLocalPosition({0, -layer * 0.5f, 0});
        // Four sectors of 80 degrees at 0, 90, 180 and 270 leave 10-degree gaps; three are red and
        // the last is blue, giving 300 red and 100 blue pieces in all.
        for (int p = 0; p < 4; ++p) {
            GameObject* piece = Piece("Piece", p == 3 ? blue : red, {0, 0, 0}, &ring->transform(), sector);
            piece->transform().SetLocalEulerAngles({0, p * 90.0f, 0});
        }
    }
    // Look at the whole tower from far enough away.
    scene().objects().front()->transform().SetPosition({0, -25, -60});
    // The layers run from y = 0 down to -49.5, so a camera at y = -25 sits at mid-height, 90 units
    // from the axis.
    Frames(1);
    const RenderStats first = pipeline->stats();
    EXPECT_EQ(first.batchedRenderers, 400);
    EXPECT_EQ(first.singleRenderers, 0);
    EXPECT_EQ(first.batches, device.drawCalls());
    EXPECT_GE(first.batches, 2);  // one material each at least
    EXPECT_LT(device.drawCalls(), 20);

    // Turning the root moves all 400 pieces together while their places relative to the root stay
    // the same. The merged meshes can therefore be kept, and the turn arrives only through the
    // draw's model matrix, which is the tower's own.
    const int uploads = device.meshUploads();
    tower.SetLocalEulerAngles({0, 45, 0});
    Frames(1);
    EXPECT_EQ(pipeline->stats().batchRebuilds, 0);
    EXPECT_EQ(device.meshUploads(), uploads);
    EXPECT_EQ(device.draws().front().model, tower.localToWorldMatrix());
}

TEST_F(RenderPipelineTest, APieceMovingInsideItsHierarchyLeavesTheBatchAndRejoinsWhenStill) {
    GameObject* root = Make("Root");
    root->transform().SetPosition({0, 0, 10});
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 5; ++i) pieces.push_back(Piece("P", red, {i - 2.0f, 0, 0}, &root->transform()));
    Frames(1);
    EXPECT_EQ(pipeline->stats().batches, 1);
    EXPECT_EQ(pipeline->stats().batchRebuilds, 1);

    pieces[2]->transform().SetLocalPosition({0, 1, 0});
    Frames(1);
    EXPECT_EQ(pipeline->stats().batchedRenderers, 4);
    EXPECT_EQ(pipeline->stats().singleRenderers, 1);
    EXPECT_EQ(pipeline->stats().batchRebuilds, 1);
    for (int i = 0; i < 5; ++i) {  // moving on: the batch stays as it is
        pieces[2]->transform().SetLocalPosition({0, 1.0f + i, 0});
        Frames(1);
        EXPECT_EQ(pipeline->stats().batchRebuilds, 0);
    }
    // Standing still for more than settleFrames frames brings the piece back into the batch.
    Frames(pipeline->settleFrames + 1);
    EXPECT_EQ(pipeline->stats().batchedRenderers, 5);

    // A destroyed piece must vanish from the merged mesh at once, hence one rebuild in the very
    // next frame.
    Destroy(pieces[0]);
    Frames(1);
    EXPECT_EQ(pipeline->stats().batchedRenderers, 4);
    EXPECT_EQ(pipeline->stats().batchRebuilds, 1);
}

TEST_F(RenderPipelineTest, ASharedMaterialRepaintsEveryUserAndAnOwnCopyOnlyOne) {
    GameObject* a = Piece("a", red, {-1, 0, 10});
    GameObject* b = Piece("b", red, {1, 0, 10});
    pipeline->batching = false;
    red->SetColor("_ColorMain", {0, 1, 0, 1});
    Frames(1);
    ASSERT_EQ(device.draws().size(), 2u);
    for (const DrawCall& c : device.draws()) EXPECT_EQ(c.colorMain, glm::vec4(0, 1, 0, 1));

    // material() gives this renderer a copy of its own and makes it use that copy from then on,
    // whereas a still returns the common one from sharedMaterial(). The copy is taken before red's
    // _MidColor changes, so b keeps the mid colour {0.5, 0, 0}.
    const MaterialPtr& own = b->GetComponent<MeshRenderer>()->material();
    own->SetColor("_ColorMain", {1, 1, 0, 1});
    red->SetColor("_MidColor", {0.1f, 0.2f, 0.3f, 1});
    Frames(1);
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->sharedMaterial(), red);
    EXPECT_NE(own, red);
    EXPECT_EQ(device.draws()[0].midColor, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(device.draws()[1].colorMain, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(device.draws()[1].midColor, glm::vec4(0.5f, 0, 0, 1));  // copied before the change
}

TEST_F(RenderPipelineTest, CopyingPropertiesCarriesTheThreeColoursAndTheTexture) {
    auto source = Material::Lit("Scheme", {0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}, {0.7f, 0.8f, 0.9f, 1});
    source->SetTexture("_Texture", Texture::Solid(2, 2, glm::vec4(1.0f)));
    source->SetFloat("_Alpha", 0.25f);
    Material target("Platform");
    target.CopyPropertiesFrom(*source);
    for (const char* name : {"_ColorMain", "_MidColor", "_SpecColor"})
        EXPECT_EQ(target.GetColor(name), source->GetColor(name)) << name;
    EXPECT_EQ(target.GetTexture("_Texture"), source->GetTexture("_Texture"));
    EXPECT_FLOAT_EQ(target.GetFloat("_Alpha"), 0.25f);
    EXPECT_EQ(target.name(), "Platform");
    // A material with nothing set reads as fully opaque, and a colour name it does not know reads
    // as white.
    EXPECT_EQ(Material().GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(Material().GetColor("_Unknown"), glm::vec4(1.0f));
}

TEST_F(RenderPipelineTest, WhatIsBehindTheCameraOrSwitchedOffIsNotDrawn) {
    Piece("behind", red, {0, 0, -10});
    GameObject* off = Piece("off", red, {0, 0, 10});
    off->SetActive(false);
    Piece("disabled", red, {0, 0, 12})->GetComponent<MeshRenderer>()->SetEnabled(false);
    Piece("seen", blue, {0, 0, 8});
    Frames(1);
    EXPECT_EQ(device.drawCalls(), 1);
    // Only the piece behind the camera counts as culled; the inactive and the disabled one are not
    // included, or the count would be 3.
    EXPECT_EQ(pipeline->stats().culled, 1);
}

TEST_F(RenderPipelineTest, WithNoCameraItWarnsOnceAndDrawsNothing) {
    LogCapture log;
    Destroy(scene().objects().front().get());
    Piece("p", red, {0, 0, 5});
    Frames(3);
    EXPECT_EQ(device.drawCalls(), 0);
    EXPECT_EQ(log.Count("add a Camera component", LogLevel::Warning), 1);
}

TEST_F(RenderPipelineTest, GpuCopiesOfMeshesNoLongerDrawnAreFreed) {
    // The sphere belongs to this piece alone, unlike the shared box, so destroying the piece
    // leaves its mesh without a user.
    GameObject* p = Piece("p", red, {0, 0, 5}, nullptr, MeshBuilder::Sphere(1.0f));
    Frames(1);
    const int live = device.liveMeshes();
    Destroy(p);
    Frames(200);
    EXPECT_LT(device.liveMeshes(), live);
}

// A particle system stand-in: two spans, one additive and textured.
class Sparks : public Component, public BillboardSource {
public:
    // Submits the near span before the far one, so the pipeline has to reorder them by depth. A
    // span given without texture or blend is drawn with alpha blending.
    void CollectBillboards(BillboardBatch& batch) override {
        batch.Submit(near);
        batch.Submit(far, glow, BillboardBlend::Additive);
    }
    std::vector<Billboard> near{{{0, 0, 4}, {1, 0, 0, 1}, 1.0f, 0.0f}};
    std::vector<Billboard> far{{{0, 0, 20}, {1, 1, 1, 0.5f}, 2.0f, 0.0f}, {{1, 0, 21}, {1, 1, 1, 0.5f}, 2.0f, 45.0f}};
    TexturePtr glow = Texture::SoftDisc(16, glm::vec4(1.0f));
};

TEST_F(RenderPipelineTest, BillboardSourcesAreDrawnInTheTransparentPassFarSpansFirst) {
    Piece("wall", red, {0, 0, 30});
    Make("Sparks")->AddComponent<Sparks>();
    Frames(1);
    ASSERT_EQ(device.draws().size(), 3u);
    EXPECT_EQ(device.draws()[0].blend, BlendMode::Opaque);
    EXPECT_EQ(device.draws()[1].blend, BlendMode::Additive);
    EXPECT_EQ(device.draws()[1].indexCount, 12u);
    EXPECT_NE(device.draws()[1].texture, 0u);
    EXPECT_EQ(device.draws()[2].blend, BlendMode::Alpha);
    EXPECT_EQ(device.draws()[2].indexCount, 6u);
    EXPECT_EQ(device.draws()[1].mesh, device.draws()[2].mesh);  // one buffer for all billboards
    EXPECT_EQ(pipeline->stats().billboards, 3);
}

TEST(BillboardBatchTest, QuadsFaceTheCameraWithTheirSizeAndRotation) {
    BillboardBatch batch;
    std::vector<Billboard> b{{{0, 0, 5}, {1, 1, 1, 1}, 2.0f, 90.0f}, {{0, 0, 9}, {1, 0, 0, 1}, 1.0f, 0.0f}};
    batch.Submit(b);
    b.clear();  // the batch keeps its own copy
    Mesh quads;
    const glm::vec3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    batch.BuildQuads(right, up, forward, glm::vec3(0.0f), quads);
    ASSERT_EQ(quads.vertexCount(), 8u);
    ASSERT_EQ(quads.indices().size(), 12u);
    // Far first inside an alpha span: the z = 9 quad, unrotated, one unit wide.
    EXPECT_EQ(quads.vertices()[0].position, glm::vec3(-0.5f, -0.5f, 9));
    EXPECT_EQ(quads.vertices()[0].color, glm::vec4(1, 0, 0, 1));
    // The near one is turned a quarter: its first corner moves from bottom-left to bottom-right.
    const glm::vec3 corner = quads.vertices()[4].position;
    // Size 2 puts the unturned corner at (-1, -1); a quarter turn anticlockwise maps (x, y) to
    // (-y, x), which gives (1, -1).
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-5f);
    for (const Vertex& v : quads.vertices()) EXPECT_EQ(v.normal, -forward);
}

}  // namespace
