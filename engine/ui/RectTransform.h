#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace rf {

// The rectangle of a UI element inside its parent's: anchors (min, max) as fractions of
// the parent, the pivot, the position of the pivot from the anchors, and the size.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
};

}  // namespace rf
