/*
 * Recolours shared materials by copying colours out of lists of scheme entries. At level start
 * OnFirstEnable turns the level index into a scheme index, and ApplyLevelScheme fills the shared
 * materials, keeps the ball's entry in `mcCurrentMat` and derives the trail and splash colours
 * from the result. GlowOn and GlowOff then swap the ball between the streak look and that kept
 * entry. The cycling methods pick an index and pass it to a setter, which stores it only once an
 * entry is found and returns the index in force.
 */
#include "game/tower/colorSchemen.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "game/shop/SkinManager.h"
#include "game/tower/Base.h"

// Only these colours are written, so the target keeps its other properties.
void colorSchemen::CopyScheme(const rf::Material& source, rf::Material& target) {
    for (const char* property : kColorProperties) target.SetColor(property, source.GetColor(property));
}

int colorSchemen::SchemeIndexForLevel(int levelIndex) {
    const int k = levelIndex % kSchemeCount;
    // In C++ the remainder takes the sign of the dividend: level 10 gives 1, but -1 gives -1,
    // which becomes 8 here.
    return k < 0 ? k + kSchemeCount : k;
}

int colorSchemen::Next(int index, size_t count) {
    const int next = index + 1;
    // With nine entries 6 leads to 7, but 7 leads to 0, so entry 8 is reached only by setting it
    // directly. The cast comes before the subtraction, so an empty list gives -1 and not a huge
    // unsigned number.
    return next >= static_cast<int>(count) - 1 ? 0 : next;
}

bool colorSchemen::CopyEntry(const std::vector<rf::MaterialPtr>& list, int i, const rf::MaterialPtr& target,
                             const char* what) {
    if (!target) {
        rf::Debug::LogError(std::string("[colorSchemen] no shared material for ") + what +
                            "; the scene builder must set it");
        return false;
    }
    // The range tests must stay ahead of the lookup, as they stop a bad index from reaching the
    // list. An empty entry counts as missing too.
    if (i < 0 || i >= static_cast<int>(list.size()) || !list[static_cast<size_t>(i)]) {
        rf::Debug::LogError(std::string("[colorSchemen] ") + what + " has no scheme " + std::to_string(i) + " (" +
                            std::to_string(list.size()) + " listed); author at least nine in assets/colors");
        return false;
    }
    CopyScheme(*list[static_cast<size_t>(i)], *target);
    return true;
}

void colorSchemen::OnFirstEnable() {
    ApplyLevelScheme(SchemeIndexForLevel(Base::currentLevel));
}

// Results of the copies are ignored on purpose of independence: one missing kind doesn't keep the
// others from being painted.
void colorSchemen::ApplyLevelScheme(int k) {
    CopyEntry(mcC, k, mcRef, "mcC");
    CopyEntry(platform, k, platformRef, "platform");
    CopyEntry(baseCylinder, k, baseCylinderRef, "baseCylinder");
    CopyEntry(badass, k, badassRef, "badass");
    CopyEntry(background, k, backgroundRef, "background");
    // Needs its own range test because a failed copy above doesn't stop the method; when null,
    // GlowOff skips its copy.
    mcCurrentMat = (k >= 0 && k < static_cast<int>(mcC.size())) ? mcC[static_cast<size_t>(k)] : nullptr;
    // The ball's material was just given its level entry, so the flag has to match.
    isGlowing = false;
    if (mcRefTransp && mcRefSuper) {
        const glm::vec4 streak = mcRefSuper->GetColor("_SpecColor");
        // All three properties get the same colour, which makes this material a single flat tone.
        for (const char* property : kColorProperties) mcRefTransp->SetColor(property, streak);
    }
    // Must follow the copy into `mcRef`, since the trail and splash colours are read back from it.
    TrailsFollowBall();
    if (mcRef) SetSplashColorValue(mcRef->GetColor("_MidColor"));
}

// Reads the shared material and not a scheme entry, so it has to run after each change to the
// ball's colours.
void colorSchemen::TrailsFollowBall() {
    if (!mcRef) return;
    const glm::vec4 mid = mcRef->GetColor("_MidColor");
    if (trailRef) trailRef->SetColor("_ColorMain", mid);
    if (trailGlobal) trailGlobal->SetColor("_ColorMain", mid);
}

void colorSchemen::SetSplashColorValue(glm::vec4 c) {
    // Stored even when there is no `spot`, so SplashColor still returns the latest choice.
    m_SplashColor = c;
    if (rf::SpriteRenderer* r = spot.Get()) r->SetColor(c);
}

void colorSchemen::GlowOn() {
    if (isGlowing) return;
    isGlowing = true;
    if (mcRefSuper && mcRef) CopyScheme(*mcRefSuper, *mcRef);
    TrailsFollowBall();
}

void colorSchemen::GlowOff() {
    if (!isGlowing) return;
    isGlowing = false;
    // Brings back the level's entry, not a colour picked through SetSkinColor, which leaves
    // `mcCurrentMat` alone.
    if (mcCurrentMat && mcRef) CopyScheme(*mcCurrentMat, *mcRef);
    TrailsFollowBall();
}

void colorSchemen::SwitchSpotColor() {
    if (!mcRefColored) return;
    const int r = rf::Random::Range(0, 100);
    // Rolls of 0 to 32, 33 to 65 and the rest split the choice into nearly equal thirds.
    const char* property = r <= 32 ? "_SpecColor" : (r <= 65 ? "_MidColor" : "_ColorMain");
    SetSplashColorValue(mcRefColored->GetColor(property));
}

void colorSchemen::SwitchSpot() {
    const SkinManager* skins = SkinManager::Instance();
    if (!skins) return;
    int i = skins->currentSkinPlatform;
    // Skin 0 keeps picture 0 and the others move down by 16, so 17 gives picture 1. Skins 1 to 15
    // turn negative, which SetSpot logs and ignores.
    if (i != 0) i -= 16;
    SetSpot(i);
}

int colorSchemen::ChangeSpot() {
    return SetSpot(Next(spotIndex, spotMaterials.size()));
}

int colorSchemen::SetSpot(int i) {
    if (i < 0 || i >= static_cast<int>(spotMaterials.size())) {
        rf::Debug::LogError("[colorSchemen:SetSpot] no splash picture " + std::to_string(i) + " (" +
                            std::to_string(spotMaterials.size()) + " listed)");
        return spotIndex;
    }
    spotIndex = i;
    // Kept apart from the renderer, so SplashSprite works without a `spot`.
    m_SplashSprite = spotMaterials[static_cast<size_t>(i)];
    if (rf::SpriteRenderer* r = spot.Get()) r->SetSprite(m_SplashSprite);
    return spotIndex;
}

int colorSchemen::SwitchSkinColor() {
    return SetSkinColor(Next(skinIndex, mcC.size()));
}

int colorSchemen::SetSkinColor(int i) {
    if (!CopyEntry(mcC, i, mcRef, "mcC")) return skinIndex;
    skinIndex = i;
    TrailsFollowBall();
    return skinIndex;
}

int colorSchemen::ChangeSpotColor() {
    return SetSpotColor(Next(spotColorIndex, mcC.size()));
}

int colorSchemen::SetSpotColor(int i) {
    if (i < 0 || i >= static_cast<int>(mcC.size()) || !mcC[static_cast<size_t>(i)]) {
        rf::Debug::LogError("[colorSchemen:SetSpotColor] no ball scheme " + std::to_string(i));
        return spotColorIndex;
    }
    spotColorIndex = i;
    SetSplashColorValue(mcC[static_cast<size_t>(i)]->GetColor("_SpecColor"));
    return spotColorIndex;
}

int colorSchemen::ChangeSplashColor(const std::vector<rf::ParticleSystem*>& renderers) {
    return SetSplashColor(renderers, Next(splashColorIndex, mcC.size()));
}

int colorSchemen::SetSplashColor(const std::vector<rf::ParticleSystem*>& renderers, int i) {
    if (i < 0 || i >= static_cast<int>(mcC.size()) || !mcC[static_cast<size_t>(i)]) {
        rf::Debug::LogError("[colorSchemen:SetSplashColor] no ball scheme " + std::to_string(i));
        return splashColorIndex;
    }
    splashColorIndex = i;
    // Particles carry no material of their own: they take the scheme's main colour.
    const glm::vec4 c = mcC[static_cast<size_t>(i)]->GetColor("_ColorMain");
    for (rf::ParticleSystem* ps : renderers) {
        if (ps) ps->startColor = c;
    }
    return splashColorIndex;
}

int colorSchemen::SwitchBackground() {
    return SetBackgroundColor(Next(bgColorIndex, background.size()));
}

int colorSchemen::SetBackgroundColor(int i) {
    if (!CopyEntry(background, i, backgroundRef, "background")) return bgColorIndex;
    bgColorIndex = i;
    return bgColorIndex;
}

int colorSchemen::SwitchTowerColors() {
    // Plain modulo, unlike Next, so 7 leads to 8 and 8 back to 0.
    return SetTowerColors((towerSchemeIndex + 1) % kSchemeCount);
}

int colorSchemen::SetTowerColors(int i) {
    // Each result gets its own variable so that all three copies run; joining the calls with ||
    // would stop at the first success.
    const bool a = CopyEntry(platform, i, platformRef, "platform");
    const bool b = CopyEntry(baseCylinder, i, baseCylinderRef, "baseCylinder");
    const bool c = CopyEntry(badass, i, badassRef, "badass");
    // One successful copy is enough to move the index on.
    if (a || b || c) towerSchemeIndex = i;
    return towerSchemeIndex;
}
