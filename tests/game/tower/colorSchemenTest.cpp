/*
 * Builds a colour holder with nine traceable schemes per list and checks which colours end up in
 * the materials the game shares. Each holder picks its scheme from the static Base::currentLevel
 * at the moment its object is activated, so the level and the materials must be in place before
 * that. The tests then switch, glow or cycle the schemes and compare the shared materials with the
 * list entry they should have been copied from. Both copied colours and pointers are compared,
 * because the shared materials must keep their identity.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/tower/Base.h"
#include "game/tower/colorSchemen.h"
#include "tests/support/EngineFixture.h"

namespace {

// Scheme i of a kind has main colour (i/10, kind/10, 0), so a copied scheme is traceable.
rf::MaterialPtr Scheme(int kind, int i) {
    // Scheme(4, 7) gets main (0.7, 0.4, 0, 1), second colour (0.35, 0.2, 0, 0.5) and third (0, 0,
    // 0.7, 1). The halving takes alpha too, so the three never compare equal by accident.
    const glm::vec4 main{i / 10.0f, kind / 10.0f, 0.0f, 1.0f};
    return rf::Material::Lit("k" + std::to_string(kind) + "_" + std::to_string(i), main, main * 0.5f,
                             glm::vec4(0.0f, 0.0f, i / 10.0f, 1.0f));
}

std::vector<rf::MaterialPtr> Schemes(int kind) {
    // Nine entries are needed: the level test divides by nine and the cycling test depends on
    // where a list of this length wraps.
    std::vector<rf::MaterialPtr> out;
    for (int i = 0; i < 9; ++i) out.push_back(Scheme(kind, i));
    return out;
}

class ColorSchemenTest : public rftest::EngineFixture {
protected:
    // currentLevel is static and outlives the fixture, so a level left here would choose the
    // scheme in a later test.
    void TearDown() override {
        Base::currentLevel = 0;
        EngineFixture::TearDown();
    }
    // A scheme holder for level `level`, enabled (so the level scheme is applied).
    colorSchemen& Make(int level) {
        Base::currentLevel = level;
        rf::GameObject* go = rf::GameObject::Create("Colors");
        // Kept inactive while the fields are filled. An active object would enable the component
        // as soon as it is added, and the scheme would be applied to null materials and empty
        // lists.
        go->SetActive(false);
        auto* c = go->AddComponent<colorSchemen>();
        // The refs start out white. No scheme's main colour is white, so a ref that was never
        // painted shows up in the comparisons.
        c->mcRef = rf::Material::Lit("mcRef", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->platformRef = rf::Material::Lit("platformRef", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->baseCylinderRef = rf::Material::Lit("baseRef", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->badassRef = rf::Material::Lit("badassRef", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->backgroundRef = rf::Material::Lit("bgRef", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->trailRef = rf::Material::Lit("trailRef", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->trailGlobal = rf::Material::Lit("trailGlobal", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->mcRefTransp = rf::Material::Lit("transp", glm::vec4(1), glm::vec4(1), glm::vec4(1));
        c->mcRefSuper = rf::Material::Lit("super", {1, 0.9f, 0.2f, 1}, {1, 0.5f, 0.1f, 1}, {1, 1, 0.8f, 1});
        // The three colours sum to 0.1, 0.2 and 0.3 over r, g and b, which lets the random splash
        // test tell them apart by one number.
        c->mcRefColored = rf::Material::Lit("colored", {0.1f, 0, 0, 1}, {0, 0.2f, 0, 1}, {0, 0, 0.3f, 1});
        // Each list has its own kind, so the green channel (0.1 to 0.5) exposes a colour copied
        // from the wrong list.
        c->mcC = Schemes(1);
        c->platform = Schemes(2);
        c->baseCylinder = Schemes(3);
        c->badass = Schemes(4);
        c->background = Schemes(5);
        go->SetActive(true);
        return *c;
    }
    static glm::vec4 Main(const rf::MaterialPtr& m) { return m->GetColor("_ColorMain"); }
};

TEST_F(ColorSchemenTest, LevelSchemeIsIndexModNineSoLevelsZeroAndNineMatch) {
    // 0 and 9 both give scheme 0; 13 gives scheme 4, which shows the remainder is taken and the
    // index is not clamped to the last entry.
    for (int level : {0, 9, 13}) {
        colorSchemen& c = Make(level);
        const int k = level % 9;
        EXPECT_EQ(Main(c.mcRef), Main(c.mcC[k])) << level;
        EXPECT_EQ(Main(c.platformRef), Main(c.platform[k])) << level;
        EXPECT_EQ(Main(c.baseCylinderRef), Main(c.baseCylinder[k])) << level;
        EXPECT_EQ(Main(c.badassRef), Main(c.badass[k])) << level;
        EXPECT_EQ(Main(c.backgroundRef), Main(c.background[k])) << level;
        // A pointer comparison: this field refers to the list entry itself, while mcRef holds only
        // a copy of its colours.
        EXPECT_EQ(c.mcCurrentMat, c.mcC[k]);
        // The shared material is copied into, never replaced: its users keep it.
        EXPECT_NE(c.mcRef, c.mcC[k]);
        // Trails and the splash follow the ball's mid colour; the see-through ball is the
        // streak material's specular colour throughout.
        EXPECT_EQ(Main(c.trailRef), c.mcRef->GetColor("_MidColor"));
        EXPECT_EQ(Main(c.trailGlobal), c.mcRef->GetColor("_MidColor"));
        EXPECT_EQ(c.SplashColor(), c.mcRef->GetColor("_MidColor"));
        for (const char* p : colorSchemen::kColorProperties)
            EXPECT_EQ(c.mcRefTransp->GetColor(p), c.mcRefSuper->GetColor("_SpecColor"));
        rf::Destroy(&c.gameObject());
        Frames(1);
    }
}

TEST_F(ColorSchemenTest, GlowTwiceChangesNothingAndGlowOffRestoresTheLevelScheme) {
    colorSchemen& c = Make(4);
    c.GlowOn();
    ASSERT_TRUE(c.isGlowing);
    EXPECT_EQ(Main(c.mcRef), Main(c.mcRefSuper));
    EXPECT_EQ(Main(c.trailRef), c.mcRefSuper->GetColor("_MidColor"));
    // A second GlowOn must not copy again: a change made meanwhile survives it.
    c.mcRef->SetColor("_ColorMain", {0.3f, 0.3f, 0.3f, 1});
    c.GlowOn();
    EXPECT_EQ(Main(c.mcRef), glm::vec4(0.3f, 0.3f, 0.3f, 1));

    // Off restores this level's scheme, not whatever the ball looked like before the glow.
    c.SetSkinColor(6);
    c.GlowOn();  // already glowing: nothing
    c.GlowOff();
    EXPECT_FALSE(c.isGlowing);
    // Level 4 gives scheme 4. Comparing every property shows that neither the grey set during the
    // glow nor skin 6 is left over.
    for (const char* p : colorSchemen::kColorProperties) EXPECT_EQ(c.mcRef->GetColor(p), c.mcC[4]->GetColor(p)) << p;
    // Off twice: nothing either.
    c.mcRef->SetColor("_ColorMain", {0.7f, 0.7f, 0.7f, 1});
    c.GlowOff();
    EXPECT_EQ(Main(c.mcRef), glm::vec4(0.7f, 0.7f, 0.7f, 1));
}

TEST_F(ColorSchemenTest, ApplyingASchemeRepaintsEveryRendererSharingTheMaterial) {
    colorSchemen& c = Make(0);
    std::vector<rf::MeshRenderer*> users;
    auto mesh = rf::MeshBuilder::Box(glm::vec3(1));
    for (int i = 0; i < 5; ++i) {
        rf::GameObject* go = rf::GameObject::Create("Piece" + std::to_string(i));
        go->AddComponent<rf::MeshFilter>(mesh);
        users.push_back(go->AddComponent<rf::MeshRenderer>(c.platformRef));
    }
    EXPECT_EQ(c.SetTowerColors(7), 7);
    for (rf::MeshRenderer* r : users) {
        // The renderer must still point at platformRef; the new colour reaches all five because
        // they share that one material, not because each was assigned another.
        ASSERT_EQ(r->sharedMaterial(), c.platformRef);
        EXPECT_EQ(Main(r->sharedMaterial()), Main(c.platform[7]));
    }
    EXPECT_EQ(Main(c.badassRef), Main(c.badass[7]));
    EXPECT_EQ(Main(c.baseCylinderRef), Main(c.baseCylinder[7]));
}

TEST_F(ColorSchemenTest, CyclingWrapsBeforeTheLastEntryExceptTowerSchemesWhichUseAllNine) {
    colorSchemen& c = Make(0);
    std::vector<int> skins, towers, backgrounds;
    for (int i = 0; i < 10; ++i) {
        skins.push_back(c.SwitchSkinColor());
        towers.push_back(c.SwitchTowerColors());
        backgrounds.push_back(c.SwitchBackground());
    }
    // Skins and backgrounds go from 7 back to 0, so entry 8 is never reached by cycling, while
    // towers go 7, 8, 0. Ten calls therefore end on 2 for the first two and on 1 for the towers.
    EXPECT_EQ(skins, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
    EXPECT_EQ(backgrounds, skins);
    EXPECT_EQ(towers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
    EXPECT_EQ(Main(c.mcRef), Main(c.mcC[2]));
    EXPECT_EQ(Main(c.trailRef), c.mcC[2]->GetColor("_MidColor"));
    EXPECT_EQ(Main(c.backgroundRef), Main(c.background[2]));

    // A given index outside the list changes nothing.
    EXPECT_EQ(c.SetSkinColor(9), 2);
    EXPECT_EQ(c.SetBackgroundColor(-1), 2);
    // An index that is too large is refused, not wrapped: 12 would wrap to 3, but the current
    // index 1 is returned and the platform keeps its colour.
    EXPECT_EQ(c.SetTowerColors(12), 1);
    EXPECT_EQ(Main(c.platformRef), Main(c.platform[1]));
}

TEST_F(ColorSchemenTest, SplashColoursComeFromTheBallSchemesAndTheColouredSource) {
    colorSchemen& c = Make(0);
    EXPECT_EQ(c.ChangeSpotColor(), 1);
    // The spot takes the scheme's specular colour, whereas the splash particles below take its
    // main colour.
    EXPECT_EQ(c.SplashColor(), c.mcC[1]->GetColor("_SpecColor"));

    rf::GameObject* go = rf::GameObject::Create("Splash");
    auto* ps = go->AddComponent<rf::ParticleSystem>();
    // The null entry stands for an unassigned particle system and must be passed over without
    // stopping the call.
    EXPECT_EQ(c.SetSplashColor({ps, nullptr}, 3), 3);
    EXPECT_EQ(ps->startColor, Main(c.mcC[3]));

    // The random pick is always one of the coloured source's three colours, and all three come up.
    std::set<float> seen;
    // If the three picks are equally likely, 200 draws miss one of them with a chance of about
    // 2e-35, so the count below is stable.
    for (int i = 0; i < 200; ++i) {
        c.SwitchSpotColor();
        const glm::vec4 s = c.SplashColor();
        EXPECT_TRUE(s == Main(c.mcRefColored) || s == c.mcRefColored->GetColor("_MidColor") ||
                    s == c.mcRefColored->GetColor("_SpecColor"));
        seen.insert(s.r + s.g + s.b);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ColorSchemenTest, MissingSchemesAreLoggedAndSkipped) {
    Base::currentLevel = 0;
    rf::GameObject* go = rf::GameObject::Create("Colors");
    go->SetActive(false);
    auto* c = go->AddComponent<colorSchemen>();
    c->platformRef = rf::Material::Lit("p", glm::vec4(1), glm::vec4(1), glm::vec4(1));
    // Only scheme 0 exists while the level asks for scheme 5, so the ref has to stay white instead
    // of falling back to the one entry there is.
    c->platform = {Scheme(2, 0)};
    Base::currentLevel = 5;
    go->SetActive(true);  // nothing else is set, and platform has no scheme 5: no crash
    EXPECT_EQ(Main(c->platformRef), glm::vec4(1));
    EXPECT_EQ(c->mcCurrentMat, nullptr);
    // Both glow materials are null here, so turning the glow on and off has to cope with having
    // nothing to copy.
    c->GlowOn();
    c->GlowOff();
    EXPECT_EQ(c->SetSpot(0), 0);
}

}  // namespace
