#pragma once
#include "engine/core/Component.h"

namespace rf {

// Alpha and input switches shared by a UI element and everything below it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // When false, groups above do not change this one's alpha and switches.
    bool ignoreParentGroups = false;
};

}  // namespace rf
