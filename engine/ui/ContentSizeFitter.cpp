#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace rf {

void ContentSizeFitter::Fit(RectTransform& rect, float pixelScale) const {
    const glm::vec2 pref = LayoutGroup::ChildPreferred(rect, pixelScale);
    // On an axis whose anchors are apart the size is the span plus sizeDelta; fitting
    // writes the whole size only where anchors meet, as a stretched element has no size
    // of its own to fit.
    if (horizontalFit == FitMode::PreferredSize && rect.anchorMin.x == rect.anchorMax.x) rect.sizeDelta.x = pref.x;
    if (verticalFit == FitMode::PreferredSize && rect.anchorMin.y == rect.anchorMax.y) rect.sizeDelta.y = pref.y;
}

}  // namespace rf
