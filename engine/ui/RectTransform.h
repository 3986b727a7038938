#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace rf {

// The rectangle of a UI element inside its parent's: anchors (min, max) as fractions of
// the parent, the pivot, the position of the pivot from the anchors, and the size. With
// anchors apart, sizeDelta is what the rectangle adds to the anchored span.
//
// Canvas::UpdateLayout fills the computed rectangles; they are those of the last layout.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

    // Anchors on all four corners of the parent with no margin (a full-size child).
    void Stretch();
    // Anchors and pivot at one fraction of the parent (0,1 is the top-left corner) with a
    // fixed size at `position` from that point.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The rectangle in the parent's units, placed within `parent` (also in those units).
    UIRect ComputeLocal(const UIRect& parent) const;
    // The rectangle in its parent's units from the last layout (children are placed in it).
    const UIRect& localRect() const { return m_Local; }
    // The size of the rectangle in its own units, from the last layout.
    glm::vec2 size() const { return m_Local.size(); }
    // The rectangle on screen in pixels (bottom-left origin) from the last layout.
    const UIRect& screenRect() const { return m_Screen; }
    // Screen pixels per own unit (canvas scale times every localScale above and here).
    float screenScale() const { return m_ScreenScale; }
    // A screen point in the units of this rectangle, from its bottom-left corner.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const { return (screen - m_Screen.min) / m_ScreenScale; }

    // Set by the layout pass.
    void SetComputed(const UIRect& local, const UIRect& screen, float scale) {
        m_Local = local;
        m_Screen = screen;
        m_ScreenScale = scale;
    }

private:
    UIRect m_Local{{0.0f, 0.0f}, {100.0f, 100.0f}};
    UIRect m_Screen{{0.0f, 0.0f}, {100.0f, 100.0f}};
    float m_ScreenScale = 1.0f;
};

}  // namespace rf
