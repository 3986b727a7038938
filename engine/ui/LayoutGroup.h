#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIRect.h"

namespace rf {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct UIPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Places the active children of its object (those with a RectTransform and not ignoring
// layout) inside its rectangle. The layout pass calls Arrange before it lays out the
// children, so they are anchored to the group's top-left corner afterwards.
class LayoutGroup : public Component, public LayoutSource {
public:
    UIPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Positions (and, where asked, sizes) the children inside `local` (own units).
    virtual void Arrange(const UIRect& local, float pixelScale) = 0;

    // The size a child would like: LayoutElement, then its own LayoutSource, else its size.
    static glm::vec2 ChildPreferred(const RectTransform& child, float pixelScale);

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Anchors `child` at the group's top-left and puts its top-left corner at `topLeft`
    // (x right, y down from the top) with `size`.
    static void PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

// Children in a row (horizontal) or a column (vertical, top to bottom) with spacing.
// childControl*: the group sets the child's size on that axis to its preferred size;
// childForceExpand*: and shares out the free space (main axis) or fills it (cross axis).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Arrange(const UIRect& local, float pixelScale) override;
    glm::vec2 PreferredSize(float pixelScale) const override;

protected:
    explicit LinearLayoutGroup(bool vertical) : m_Vertical(vertical) {}

private:
    bool m_Vertical;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// Children in cells of one size, row by row from the top-left; a fixed column count or as
// many columns as fit the width.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint : uint8_t { Flexible, FixedColumnCount };
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(const UIRect& local, float pixelScale) override;
    glm::vec2 PreferredSize(float pixelScale) const override;
    // Columns used for a rectangle this wide.
    int ColumnsFor(float width) const;
};

}  // namespace rf
