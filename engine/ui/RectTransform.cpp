/*
 * Sets up anchored rectangles and resolves them against a parent rectangle.
 */
#include "engine/ui/RectTransform.h"

namespace rf {

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

// Depends only on the current fields and `parent`, not on the last layout. Anchors 0 to 1 in a
// 200x100 parent with sizeDelta (-20, -10) and a centred pivot give 180x90 starting at (10, 5).
UIRect RectTransform::ComputeLocal(const UIRect& parent) const {
    const glm::vec2 span = parent.size();
    const glm::vec2 aMin = parent.min + anchorMin * span;
    const glm::vec2 aMax = parent.min + anchorMax * span;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const glm::vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

}  // namespace rf
