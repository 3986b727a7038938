#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace content {

// A background drawn by the main camera: while its object is active it paints the camera's
// gradient from a material ("_ColorMain" at the top, "_MidColor" at the bottom) and fades
// the far tower into "_SpecColor". Following a shared material, it repaints with the scheme.
class SkyBackdrop : public rf::Component {
public:
    rf::MaterialPtr material;
    // When listed, the level's entry (level index mod 9) is copied into `material` when the
    // backdrop is first enabled.
    std::vector<rf::MaterialPtr> levelSchemes;
    // View distances over which the tower fades into the fog colour.
    float fogStart = 70.0f;
    float fogEnd = 190.0f;

    // Writes the colours into the main camera (nothing without a camera or material).
    void Apply() const;

protected:
    // Takes the level's scheme from `levelSchemes`.
    void OnFirstEnable() override;
    // Paints at once, so the first frame already shows the background.
    void OnEnable() override { Apply(); }
    // Follows the material: a scheme change shows in the same frame.
    void LateUpdate() override { Apply(); }
};

}  // namespace content
