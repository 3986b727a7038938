#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/BaseSceneManager.h"

namespace rf {
class ParticleSystem;
}

// The level's colour scheme. Every kind of object (ball, layers, column, danger sectors,
// trail, background) is drawn with one shared material; applying a scheme copies the three
// colours of a scheme entry into it, so every user repaints at once. The ball glows on a
// streak by taking the streak look into its shared material.
//
// The materials and lists are authored (the scene builder fills them); the lists need at
// least nine entries each. A missing material or a short list is logged and the step skipped.
class colorSchemen : public BaseSceneManager<colorSchemen> {
public:
    // The three colour properties a scheme consists of.
    static constexpr const char* kColorProperties[3] = {"_ColorMain", "_MidColor", "_SpecColor"};
    // Number of schemes the level index cycles through.
    static constexpr int kSchemeCount = 9;

    // Authored --------------------------------------------------------------------------------
    rf::MaterialPtr mcRefColored;  // source of the splash colours picked at random
    rf::MaterialPtr mcRef;         // the ball's shared material
    std::vector<rf::MaterialPtr> mcC;
    rf::MaterialPtr mcRefTransp, mcRefShield, mcRefFever, mcRefSuper;
    rf::MaterialPtr platformRef;
    std::vector<rf::MaterialPtr> platform;
    rf::MaterialPtr baseCylinderRef;
    std::vector<rf::MaterialPtr> baseCylinder;
    rf::MaterialPtr badassRef;
    std::vector<rf::MaterialPtr> badass;
    rf::MaterialPtr trailRef;
    std::vector<rf::MaterialPtr> trail;
    rf::MaterialPtr backgroundRef;
    std::vector<rf::MaterialPtr> background, background2;
    std::vector<rf::SpritePtr> spotMaterials;
    rf::MaterialPtr trailGlobal;
    rf::Ref<rf::SpriteRenderer> spot;

    // State -------------------------------------------------------------------------------------
    rf::MaterialPtr mcCurrentMat;  // the ball's scheme of this level
    bool isGlowing = false;
    int shift = 0, spotIndex = 0, skinIndex = 0, spotColorIndex = 0, splashColorIndex = 0, bgColorIndex = 0,
        towerSchemeIndex = 0;

    // Copies "_ColorMain", "_MidColor" and "_SpecColor" of `source` into `target`.
    static void CopyScheme(const rf::Material& source, rf::Material& target);

    // The ball takes the streak look (nothing when already glowing); trails follow its mid colour.
    void GlowOn();
    // The ball returns to this level's own scheme (nothing when not glowing).
    void GlowOff();
    // The splash colour becomes one of the three colours of mcRefColored, at random.
    void SwitchSpotColor();
    // The splash picture follows the skin manager's splash skin.
    void SwitchSpot();

    // The current splash colour and picture (what the next splash is painted with).
    glm::vec4 SplashColor() const { return m_SplashColor; }
    rf::SpritePtr SplashSprite() const { return m_SplashSprite; }

    // Developer cycling operations; each returns the new index. "Next" wraps to 0 before the
    // list's last entry; a given index outside the list is logged and changes nothing.
    int ChangeSpot();
    int SetSpot(int i);
    int SwitchSkinColor();
    int SetSkinColor(int i);
    int ChangeSpotColor();
    int SetSpotColor(int i);
    int ChangeSplashColor(const std::vector<rf::ParticleSystem*>& renderers);
    int SetSplashColor(const std::vector<rf::ParticleSystem*>& renderers, int i);
    int SwitchBackground();
    int SetBackgroundColor(int i);
    // Tower schemes (layers, column, danger) cycle through all nine.
    int SwitchTowerColors();
    int SetTowerColors(int i);

    // The scheme index of a level index: index mod 9.
    static int SchemeIndexForLevel(int levelIndex);
    // Copies scheme k of every kind into the shared materials (what the level start does).
    void ApplyLevelScheme(int k);

protected:
    // Applies the level's scheme (Base.currentLevel mod 9). Runs after every object of the
    // scene woke, so the scene builder has filled the materials.
    void OnFirstEnable() override;

private:
    void TrailsFollowBall();
    void SetSplashColorValue(glm::vec4 c);
    // `list[i]` into `target`; false (logged) when either is missing.
    bool CopyEntry(const std::vector<rf::MaterialPtr>& list, int i, const rf::MaterialPtr& target, const char* what);
    static int Next(int index, size_t count);

    glm::vec4 m_SplashColor{1.0f};
    rf::SpritePtr m_SplashSprite;
};
