#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace rf {

// Something that can tell the size it would like in a layout (text, layout groups). Axes it
// has no wish for are negative.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    // The preferred size in own units; `pixelScale` is screen pixels per unit (text is
    // measured at the size it is drawn at).
    virtual glm::vec2 PreferredSize(float pixelScale) const = 0;
};

// Overrides the preferred size of its element in layout groups, or takes it out of them.
class LayoutElement : public Component {
public:
    float preferredWidth = -1.0f;  // negative: the element's own wish or its size
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;  // layout groups leave this child where it is
};

}  // namespace rf
