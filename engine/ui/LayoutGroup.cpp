/*
 * Works out where the children of a layout group go and how big the group itself would like to be.
 * Arrange collects the participating children, settles their sizes and hands each one to
 * PlaceChild, which rewrites its anchors, size and position. PreferredSize starts from the same
 * child list but moves nothing. Groups are layout sources too, so ChildPreferred on a nested group
 * can recurse down the tree. Offsets are computed from the top-left with y down and turned to y up
 * only in PlaceChild.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace rf {

// Each axis is settled on its own, and a negative wish leaves sizeDelta standing. A text wishing
// (120, 20) under a LayoutElement with preferredWidth 200 and no height gives (200, 20).
glm::vec2 LayoutGroup::ChildPreferred(const RectTransform& child, float pixelScale) {
    glm::vec2 size = child.sizeDelta;
    const GameObject& go = child.gameObject();
    glm::vec2 wish(-1.0f);
    for (const auto& c : go.components()) {
        if (auto* source = dynamic_cast<const LayoutSource*>(c.get()); source && c->enabled()) {
            wish = source->PreferredSize(pixelScale);
            // The first enabled source in component order decides, even if its wish is negative on
            // both axes.
            break;
        }
    }
    if (auto* e = go.GetComponent<LayoutElement>()) {
        if (e->preferredWidth >= 0.0f) wish.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) wish.y = e->preferredHeight;
    }
    if (wish.x >= 0.0f) size.x = wish.x;
    if (wish.y >= 0.0f) size.y = wish.y;
    return size;
}

// Keeps the order of the transform's children, which becomes the visual order in Arrange.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (!go.activeSelf() || go.IsDestroying()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = go.GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Both anchors meet in one point, so sizeDelta is the whole size. The pivot term moves from the
// corner to the pivot: topLeft (10, 5), size (100, 40) and a centred pivot give an
// anchoredPosition of (60, -25).
void LayoutGroup::PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x, -(topLeft.y + size.y * (1.0f - child.pivot.y))};
}

void LinearLayoutGroup::Arrange(const UIRect& local, float pixelScale) {
    std::vector<RectTransform*> kids = LayoutChildren();
    // An empty list has to leave here: kids.size() - 1 below is unsigned and would wrap around.
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    // Indexes into vec2 (0 is x, 1 is y), so one body serves both rows and columns.
    const int main = m_Vertical ? 1 : 0, cross = 1 - main;
    const glm::vec2 inner = local.size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const bool controlMain = m_Vertical ? childControlHeight : childControlWidth;
    const bool controlCross = m_Vertical ? childControlWidth : childControlHeight;
    const bool expandMain = m_Vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = m_Vertical ? childForceExpandWidth : childForceExpandHeight;

    std::vector<glm::vec2> sizes;
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* k : kids) {
        const glm::vec2 pref = ChildPreferred(*k, pixelScale);
        glm::vec2 s = k->sizeDelta;
        if (controlMain) s[main] = pref[main];
        // Filling the cross axis needs the control flag as well; without it the child keeps its
        // sizeDelta there.
        if (controlCross) s[cross] = expandCross ? inner[cross] : pref[cross];
        sizes.push_back(s);
        total += s[main];
    }
    // Free space is shared equally, not by size. Three children of 50 with spacing 10 total 170;
    // in 200 units each gets 10 more and the total becomes 200, which leaves alignment nothing to
    // shift.
    if (controlMain && expandMain && total < inner[main]) {
        const float extra = (inner[main] - total) / static_cast<float>(kids.size());
        for (glm::vec2& s : sizes) s[main] += extra;
        total = inner[main];
    }
    // Alignment fractions measured from the top-left (x right, y down).
    const glm::vec2 a = AnchorFraction(childAlignment);
    // AnchorFraction counts y upwards, so it is flipped to match the y-down offsets used here.
    const glm::vec2 align(a.x, 1.0f - a.y);
    const glm::vec2 start(padding.left, padding.top);
    // With too little room the shift is held at 0, so the children start at the padding and run
    // over the far end.
    float along = start[main] + std::max(inner[main] - total, 0.0f) * align[main];
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 topLeft;
        topLeft[main] = along;
        // Not held at 0: a centred child of 120 in 100 units starts at -10 and overhangs both
        // sides equally.
        topLeft[cross] = start[cross] + (inner[cross] - sizes[i][cross]) * align[cross];
        PlaceChild(*kids[i], topLeft, sizes[i]);
        along += sizes[i][main] + spacing;
    }
}

glm::vec2 LinearLayoutGroup::PreferredSize(float pixelScale) const {
    const int main = m_Vertical ? 1 : 0, cross = 1 - main;
    glm::vec2 size(0.0f);
    const std::vector<RectTransform*> kids = LayoutChildren();
    for (RectTransform* k : kids) {
        const glm::vec2 pref = ChildPreferred(*k, pixelScale);
        size[main] += pref[main];
        size[cross] = std::max(size[cross], pref[cross]);
    }
    // The same unsigned wrap is avoided here for a group with no children.
    if (!kids.empty()) size[main] += spacing * static_cast<float>(kids.size() - 1);
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

int GridLayoutGroup::ColumnsFor(float width) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(constraintCount, 1);
    const float inner = width - padding.left - padding.right;
    // n columns take n cells but only n - 1 gaps, so one gap is added before dividing: 320 units
    // with cells of 100 and gaps of 10 give 330 / 110 = 3. The result is at least 1 because
    // callers divide by it.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f))));
}

void GridLayoutGroup::Arrange(const UIRect& local, float) {
    const std::vector<RectTransform*> kids = LayoutChildren();
    if (kids.empty()) return;
    const int cols = ColumnsFor(local.size().x);
    // Division rounded up: 7 children in 3 columns need 3 rows.
    const int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    // Alignment uses the columns really filled, so 2 children in a 5-column grid are centred as a
    // block of 2.
    const int usedCols = std::min(cols, static_cast<int>(kids.size()));
    const glm::vec2 used(usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                         rows * cellSize.y + (rows - 1) * spacing.y);
    const glm::vec2 inner = local.size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::vec2 a = AnchorFraction(childAlignment);
    const glm::vec2 origin(padding.left + std::max(inner.x - used.x, 0.0f) * a.x,
                           padding.top + std::max(inner.y - used.y, 0.0f) * (1.0f - a.y));
    for (size_t i = 0; i < kids.size(); ++i) {
        const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        PlaceChild(*kids[i], origin + glm::vec2(c, r) * (cellSize + spacing), cellSize);
    }
}

glm::vec2 GridLayoutGroup::PreferredSize(float) const {
    const int n = static_cast<int>(LayoutChildren().size());
    auto* rt = GetComponent<RectTransform>();
    // The column count comes from the width of the last layout, so the wished height follows that
    // width.
    const int cols = ColumnsFor(rt ? rt->size().x : cellSize.x);
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // With no children this still asks for the width of one cell, but for no height beyond the
    // padding.
    const int usedCols = std::min(cols, std::max(n, 1));
    return {padding.left + padding.right + usedCols * cellSize.x + (usedCols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1, 0) * spacing.y};
}

}  // namespace rf
