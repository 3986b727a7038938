// Reference scaling, anchors and pivots, nesting, layout groups and content size fitters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

using namespace rf;
using rftest::UIFixture;

namespace {
// Rects are in screen pixels with y pointing up: min is the bottom left corner and max the top
// right. The text names the element when a check fails.
void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}
}  // namespace

// Expected numbers rest on a canvas reference of 1080 x 1920 units. Tests that leave the screen
// size alone get that same size in pixels, so one unit is one pixel and an element placed at zero
// is centred on (540, 960).
class CanvasLayoutTest : public UIFixture {};

TEST_F(CanvasLayoutTest, ScaleFollowsWidthHeightOrTheirLogBlendOnEveryPhoneShape) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // Match 0 takes the width ratio and 1 the height ratio. At 1080 x 3840 the ratios are 1 and 2,
    // so the blend gives the square root of 2, where a plain average would give 1.5.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {540, 960, 0.0f, 0.5f},
        {1170, 2532, 0.0f, 1170.0f / 1080.0f},
        {1170, 2532, 1.0f, 2532.0f / 1920.0f},
        // Log blend: the geometric mean of the two ratios at 0.5.
        {1080, 3840, 0.5f, 1.41421356f},
        {1536, 2048, 1.0f, 2048.0f / 1920.0f},
    };
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactorFor(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(CanvasLayoutTest, ExpandKeepsTheWholeReferenceOnScreenAndShrinkFillsIt) {
    const std::pair<int, int> screens[] = {{1170, 2532}, {1536, 2048}, {720, 1280}, {2048, 1536}};
    for (auto [w, h] : screens) {
        canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
        // Dividing pixels by the scale gives the canvas size in units. Expand takes the smaller
        // ratio: 2048 x 1536 has ratios of about 1.896 and 0.8, so the canvas becomes 2560 x 1920
        // units. Shrink takes the larger, giving 1080 x 810.
        glm::vec2 units = glm::vec2(w, h) / canvas->ScaleFactorFor(w, h);
        EXPECT_GE(units.x, 1080.0f - 0.01f) << w << "x" << h;
        EXPECT_GE(units.y, 1920.0f - 0.01f) << w << "x" << h;
        // One axis must match the reference exactly. Without this check a scale that is far too
        // small would also pass the two above.
        EXPECT_TRUE(std::abs(units.x - 1080.0f) < 0.01f || std::abs(units.y - 1920.0f) < 0.01f);
        canvas->screenMatchMode = Canvas::ScreenMatchMode::Shrink;
        units = glm::vec2(w, h) / canvas->ScaleFactorFor(w, h);
        EXPECT_LE(units.x, 1080.0f + 0.01f) << w << "x" << h;
        EXPECT_LE(units.y, 1920.0f + 0.01f) << w << "x" << h;
    }
}

TEST_F(CanvasLayoutTest, CornerAnchoredElementsStayInTheirCornersOnEveryScreenShape) {
    GameObject* topRight = Make("TopRight", &canvasObject->transform());
    // Place uses its first argument as both anchor and pivot, so the element's own top right
    // corner sits 20 units left of and 30 below the screen's corner.
    topRight->AddComponent<RectTransform>()->Place({1.0f, 1.0f}, {-20.0f, -30.0f}, {200.0f, 100.0f});
    GameObject* bar = Make("BottomBar", &canvasObject->transform());
    auto* barRt = bar->AddComponent<RectTransform>();
    // With the anchors apart in x, sizeDelta is added to the width between them: 1080 - 40 = 1040.
    // In y the anchors meet, so 150 is the height itself. The pivot on the bottom edge makes the y
    // position the gap beneath the bar.
    barRt->anchorMin = {0.0f, 0.0f};
    barRt->anchorMax = {1.0f, 0.0f};
    barRt->pivot = {0.5f, 0.0f};
    barRt->sizeDelta = {-40.0f, 150.0f};  // 20 units of margin each side, 150 tall
    barRt->anchoredPosition = {0.0f, 10.0f};
    const std::pair<int, int> screens[] = {{1080, 1920}, {540, 960}, {1170, 2532}, {1536, 2048}};
    for (auto [w, h] : screens) {
        SetScreen(w, h);
        Layout();
        const float s = canvas->scaleFactor();  // match width: w / 1080
        EXPECT_NEAR(s, w / 1080.0f, 1e-5f);
        // Offsets and sizes both scale, while the corner itself follows the screen. On 540 x 960
        // the scale is 0.5, so x runs from 430 to 530 and y from 895 to 945.
        ExpectRect(RT(topRight).screenRect(), {w - 220.0f * s, h - 130.0f * s}, {w - 20.0f * s, h - 30.0f * s},
                   "top right on " + std::to_string(w) + "x" + std::to_string(h));
        ExpectRect(RT(bar).screenRect(), {20.0f * s, 10.0f * s}, {w - 20.0f * s, 160.0f * s}, "bottom bar");
        // size() is in canvas units, not pixels, so it comes to 1040 on every one of these
        // screens.
        EXPECT_NEAR(RT(bar).size().x, w / s - 40.0f, 0.01f);
    }
}

TEST_F(CanvasLayoutTest, ChildrenAreLaidOutInsideTheirParentWithPivotAndScale) {
    GameObject* panel = Box("Panel", {100.0f, 0.0f}, {400.0f, 300.0f});
    GameObject* child = Make("Child", &panel->transform());
    auto* rt = child->AddComponent<RectTransform>();
    rt->Place({0.0f, 1.0f}, {10.0f, -10.0f}, {50.0f, 40.0f});  // pivot top-left
    Layout();
    // Panel centred at (640, 960): x 440..840, y 810..1110.
    ExpectRect(RT(panel).screenRect(), {440.0f, 810.0f}, {840.0f, 1110.0f}, "panel");
    // The panel's top left is (440, 1110). Moving 10 right and 10 down puts the child's top left
    // at (450, 1100), and its 50 x 40 size extends right and down from there.
    ExpectRect(rt->screenRect(), {450.0f, 1060.0f}, {500.0f, 1100.0f}, "child at its top-left");
    // Scaling the panel about its pivot scales the child with it.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    Layout();
    ExpectRect(RT(panel).screenRect(), {540.0f, 885.0f}, {740.0f, 1035.0f}, "scaled panel");
    // The offset shrinks along with the size: 5 px in from the panel's new top left (540, 1035),
    // and 25 x 20 px large.
    ExpectRect(rt->screenRect(), {545.0f, 1010.0f}, {570.0f, 1030.0f}, "scaled child");
    EXPECT_FLOAT_EQ(rt->screenScale(), 0.5f);
}

TEST_F(CanvasLayoutTest, HierarchyOrderIsDrawOrderAndInactiveObjectsAreLeftOut) {
    GameObject* a = Box("A", {0, 0}, {10, 10});
    GameObject* b = Box("B", {0, 0}, {10, 10});
    // Made after B but parented to A, so it must come before B in the list: nodes go parent first,
    // then its children, then the next sibling.
    GameObject* a1 = Box("A1", {0, 0}, {10, 10}, a);
    GameObject* off = Box("Off", {0, 0}, {10, 10});
    off->SetActive(false);
    Layout();
    std::vector<std::string> order;
    for (const UINode& n : canvas->nodes()) order.push_back(n.rect->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "A", "A1", "B"}));
    b->transform().SetAsFirstSibling();
    Layout();
    // Index 0 is the canvas itself, so its first child is at 1.
    EXPECT_EQ(canvas->nodes()[1].rect->gameObject().name(), "B");
    (void)a1;
}

TEST_F(CanvasLayoutTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    GameObject* list = Box("List", {0, 0}, {500.0f, 600.0f}, nullptr, false);
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the sums below show: 10 + 20 across and 30 + 40
    // down.
    v->padding = {10, 20, 30, 40};
    v->spacing = 5.0f;
    v->childAlignment = TextAnchor::UpperCenter;
    GameObject* a = Box("A", {0, 0}, {100.0f, 50.0f}, list);
    GameObject* b = Box("B", {0, 0}, {200.0f, 70.0f}, list);
    GameObject* ignored = Box("Ignored", {0, 0}, {10.0f, 10.0f}, list);
    ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
    Layout();
    // List: x 290..790, y 660..1260. Inner width 470 from x 300; top at 1230.
    ExpectRect(RT(a).screenRect(), {300.0f + 185.0f, 1180.0f}, {300.0f + 285.0f, 1230.0f}, "first, centred");
    // B is centred on its own width, (470 - 200) / 2 = 135 in from x 300. Its top is 5 under A's
    // bottom edge: 1180 - 5 = 1175.
    ExpectRect(RT(b).screenRect(), {300.0f + 135.0f, 1105.0f}, {300.0f + 335.0f, 1175.0f}, "second, below + spacing");
    ExpectRect(RT(ignored).screenRect(), {535.0f, 955.0f}, {545.0f, 965.0f}, "ignored stays put");
    // Width comes from the widest child and height from the sum of the children plus one gap. The
    // ignored child adds neither its height nor a second gap.
    EXPECT_EQ(v->PreferredSize(1.0f), glm::vec2(30.0f + 200.0f, 70.0f + 50.0f + 70.0f + 5.0f));
}

TEST_F(CanvasLayoutTest, HorizontalGroupControlsAndExpandsChildSizes) {
    GameObject* row = Box("Row", {0, 0}, {600.0f, 100.0f}, nullptr, false);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10.0f;
    h->childControlWidth = h->childControlHeight = true;
    h->childForceExpandWidth = h->childForceExpandHeight = true;
    GameObject* a = Box("A", {0, 0}, {100.0f, 20.0f}, row);
    GameObject* b = Box("B", {0, 0}, {100.0f, 20.0f}, row);
    // The preferred width on the LayoutElement takes the place of the box's own 100. A has no such
    // element, so its own 100 counts, which makes 300 in total.
    b->AddComponent<LayoutElement>()->preferredWidth = 200.0f;
    Layout();
    // 600 - 10 spacing - 300 preferred = 290 spare, 145 each.
    EXPECT_NEAR(RT(a).size().x, 245.0f, 0.01f);
    EXPECT_NEAR(RT(b).size().x, 345.0f, 0.01f);
    // Height is controlled and expanded too, so the 20 tall child fills the row's 100.
    EXPECT_NEAR(RT(a).size().y, 100.0f, 0.01f);
    EXPECT_NEAR(RT(b).screenRect().min.x - RT(a).screenRect().max.x, 10.0f, 0.01f);
    // 245 + 10 + 345 = 600, so the last child ends exactly on the row's edge.
    EXPECT_NEAR(RT(b).screenRect().max.x, RT(row).screenRect().max.x, 0.01f);
}

TEST_F(CanvasLayoutTest, GridFillsRowsFromTheTopLeftWithFlexibleOrFixedColumns) {
    GameObject* grid = Box("Grid", {0, 0}, {350.0f, 400.0f}, nullptr, false);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100.0f, 50.0f};
    g->spacing = {10.0f, 5.0f};
    std::vector<GameObject*> cells;
    // The 1 x 1 size is a throwaway: the grid gives each child its cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(Box("C" + std::to_string(i), {0, 0}, {1, 1}, grid));
    Layout();
    // Taken once and still valid after the second Layout, since the grid's own rect does not
    // change with its column count.
    const glm::vec2 topLeft(RT(grid).screenRect().min.x, RT(grid).screenRect().max.y);
    // 350 wide fits three 100 cells with 10 spacing.
    EXPECT_EQ(g->ColumnsFor(350.0f), 3);
    ExpectRect(RT(cells[0]).screenRect(), topLeft + glm::vec2(0, -50), topLeft + glm::vec2(100, 0), "cell 0");
    // Columns are 110 apart, so the third starts at 220. A fourth would need 430 of the 350
    // available, so cell 3 wraps to a row starting 55 lower.
    ExpectRect(RT(cells[2]).screenRect(), topLeft + glm::vec2(220, -50), topLeft + glm::vec2(320, 0), "cell 2");
    ExpectRect(RT(cells[3]).screenRect(), topLeft + glm::vec2(0, -105), topLeft + glm::vec2(100, -55), "cell 3");
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    Layout();
    ExpectRect(RT(cells[2]).screenRect(), topLeft + glm::vec2(0, -105), topLeft + glm::vec2(100, -55), "2 columns");
    // Five cells in two columns need three rows, the last one half empty: 2 * 100 + 10 wide and
    // 160 tall.
    EXPECT_EQ(g->PreferredSize(1.0f), glm::vec2(210.0f, 3 * 50.0f + 2 * 5.0f));
}

TEST_F(CanvasLayoutTest, ContentSizeFitterGrowsAListWithItsItemsAndALabelWithItsText) {
    GameObject* content = Box("Content", {0, 0}, {300.0f, 10.0f}, nullptr, false);
    auto* v = content->AddComponent<VerticalLayoutGroup>();
    v->spacing = 4.0f;
    v->padding = {0, 0, 6, 6};
    // No fit mode is set, yet the height follows the items, so vertical fitting is on by default.
    // The label below sets only its horizontal mode for the same reason.
    content->AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 10; ++i) Box("Item" + std::to_string(i), {0, 0}, {300.0f, 40.0f}, content);
    Layout();
    // Ten items have nine gaps between them, plus 6 of padding above and below: 448, up from the
    // initial 10.
    EXPECT_NEAR(RT(content).size().y, 10 * 40.0f + 9 * 4.0f + 12.0f, 0.01f);

    GameObject* label = Box("Label", {0, 0}, {10.0f, 10.0f}, nullptr, false);
    auto* t = label->AddComponent<Text>();
    t->SetText("Hello");
    // Without wrapping the preferred width is that of the whole line, so it grows with the text.
    t->horizontalOverflow = Text::HorizontalOverflow::Overflow;
    auto* fit = label->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Layout();
    const float shortWidth = RT(label).size().x;
    EXPECT_GT(shortWidth, 60.0f);
    t->SetText("Hello, a much longer label");
    Layout();
    // 26 characters against 5, so 2.5 times leaves plenty of room for differing glyph widths.
    EXPECT_GT(RT(label).size().x, shortWidth * 2.5f);
    EXPECT_GT(RT(label).size().y, t->fontSize);  // one line of the real font
}
