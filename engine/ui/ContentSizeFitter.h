#pragma once
#include "engine/core/Component.h"

namespace rf {

class RectTransform;

// Sizes its element to what the element's layout group or text prefers, per axis (a list's
// content growing with its items, a label hugging its text). The layout pass calls Fit
// before it places the element.
class ContentSizeFitter : public Component {
public:
    enum class FitMode : uint8_t { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    void Fit(RectTransform& rect, float pixelScale) const;
};

}  // namespace rf
