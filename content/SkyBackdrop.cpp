/*
 * Copies the current level's scheme into the backdrop's material on first enable, then has Apply
 * push that material's colours into the main camera's gradient and fog.
 */
#include "content/SkyBackdrop.h"

#include "content/SceneCamera.h"
#include "game/tower/Base.h"
#include "game/tower/colorSchemen.h"

namespace content {

void SkyBackdrop::OnFirstEnable() {
    if (levelSchemes.empty() || !material) return;
    const auto k = static_cast<size_t>(colorSchemen::SchemeIndexForLevel(Base::currentLevel));
    // Overwrites the material's contents, not the pointer, so its other holders see the change; a
    // null entry leaves it untouched.
    if (k < levelSchemes.size() && levelSchemes[k]) colorSchemen::CopyScheme(*levelSchemes[k], *material);
}

void SkyBackdrop::Apply() const {
    rf::Camera* camera = SceneCamera();
    if (!camera || !material) return;
    camera->gradientBackground = true;
    camera->backgroundTop = material->GetColor("_ColorMain");
    camera->backgroundBottom = material->GetColor("_MidColor");
    camera->backgroundColor = camera->backgroundBottom;
    camera->fogColor = material->GetColor("_SpecColor");
    camera->fogStart = fogStart;
    camera->fogEnd = fogEnd;
}

}  // namespace content
