// Scroll views: normalised position, inertia, elastic edges, the wheel, and the pager.
#include <gtest/gtest.h>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollPager.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UIFixture.h"

using namespace rf;
using rftest::UIFixture;

class ScrollRectTest : public UIFixture {
protected:
    // A 400×500 viewport with 2000-tall content anchored at its top (a list of 40 × 50).
    void SetUp() override {
        UIFixture::SetUp();
        viewport = Box("Viewport", {0, 0}, {400, 500});
        viewport->AddComponent<RectMask>();
        scroll = viewport->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = Make("Content", &viewport->transform());
        auto* rt = content->AddComponent<RectTransform>();
        rt->Place({0.5f, 1.0f}, {0, 0}, {400, 2000});
        content->AddComponent<Image>();
        scroll->content = rt;
        Frames(1);
    }
    float ContentY() { return RT(content).anchoredPosition.y; }
    void Drag(glm::vec2 from, glm::vec2 by, int frames) {
        pointer().PointerDown(from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            pointer().PointerMove(from + by * (static_cast<float>(i) / frames));
            Frames(1);
        }
        pointer().PointerUp();
        Frames(1);
    }

    GameObject* viewport = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionMapsTheContentRangeToZeroOneBothWays) {
    // Content top at the viewport top: the top of the list shows, y = 1.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), 1500.0f, 1e-3f);  // bottom edges meet
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(ContentY(), 1125.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // The horizontal axis is locked: setting it moves nothing.
    scroll->SetHorizontalNormalizedPosition(0.7f);
    EXPECT_NEAR(RT(content).anchoredPosition.x, 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAfterReleaseAndSlowsToAStop) {
    const glm::vec2 start = Centre(viewport) - glm::vec2(0, 150);
    Drag(start, {0, 300}, 6);  // 300 px up in a tenth of a second
    const float released = ContentY();
    EXPECT_GT(released, 250.0f);
    EXPECT_GT(scroll->velocity().y, 500.0f);
    Frames(10);
    const float later = ContentY();
    EXPECT_GT(later, released + 50.0f) << "inertia keeps it moving";
    const float v = scroll->velocity().y;
    Frames(10);
    EXPECT_LT(scroll->velocity().y, v) << "and decelerates";
    Frames(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(ContentY(), 1500.0f + 0.01f) << "within the content's range";

    // A finger on a gliding list stops it at once.
    scroll->SetVerticalNormalizedPosition(0.8f);
    Drag(start, {0, 200}, 4);
    ASSERT_GT(scroll->velocity().y, 100.0f);
    pointer().PointerDown(start);
    Frames(1);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    const float held = ContentY();
    Frames(5);
    EXPECT_NEAR(ContentY(), held, 1e-3f);
    pointer().PointerUp();
    Frames(1);

    // Without inertia it stops where it was let go.
    scroll->inertia = false;
    scroll->SetVerticalNormalizedPosition(0.5f);
    const float at = ContentY();
    Drag(start, {0, 100}, 4);
    Frames(5);
    // The content follows the finger from where the drag was recognised.
    EXPECT_NEAR(ContentY(), at + 100.0f - events().dragThreshold, 0.5f);
}

TEST_F(ScrollRectTest, PullingPastAnEdgeResistsAndTheSpringBringsItBack) {
    // Pull the top of the list down by 200 px: the elastic view follows by less.
    const glm::vec2 start = Centre(viewport);
    pointer().PointerDown(start);
    Frames(1);
    pointer().PointerMove(start - glm::vec2(0, 200));
    Frames(1);
    const float pulled = ContentY();
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f + 30.0f) << "rubber band: the content lags the finger";
    EXPECT_NEAR(scroll->OutOfBounds().y, -pulled, 1e-3f);
    pointer().PointerUp();
    Frames(1);
    Frames(60);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f) << "back at the edge after a second";
    EXPECT_NEAR(scroll->OutOfBounds().y, 0.0f, 1e-3f);

    // Clamped views stop dead at the edge.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    pointer().PointerDown(start);
    Frames(1);
    pointer().PointerMove(start - glm::vec2(0, 200));
    Frames(1);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
    pointer().PointerUp();
    Frames(1);
}

TEST_F(ScrollRectTest, TheWheelScrollsAndStaysInsideTheContent) {
    pointer().PointerMove(Centre(viewport));
    pointer().Scroll(-2.0f);  // wheel down: further down the list
    Frames(1);
    EXPECT_NEAR(ContentY(), 120.0f, 1e-3f);
    pointer().Scroll(10.0f);
    Frames(1);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, APagerSettlesOnTheNearestPageOrTheNextOnAFlick) {
    GameObject* pagerView = Box("Pager", {0, -700}, {300, 200});
    pagerView->AddComponent<RectMask>();
    auto* ps = pagerView->AddComponent<ScrollRect>();
    ps->vertical = false;
    ps->inertia = false;
    GameObject* pages = Make("Pages", &pagerView->transform());
    auto* prt = pages->AddComponent<RectTransform>();
    prt->Place({0.0f, 0.5f}, {0, 0}, {900, 200});
    pages->AddComponent<Image>();
    ps->content = prt;
    auto* pager = pagerView->AddComponent<ScrollPager>();
    pager->scroll = ps;
    pager->pageCount = 3;
    int changes = 0;
    Subscription s = pager->onPageChanged.Add([&](int) { ++changes; });
    Frames(1);
    const glm::vec2 c = Centre(pagerView);

    // A slow drag of a third of a page falls back to page 0.
    Drag(c, {-100, 0}, 30);
    Frames(60);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_NEAR(ps->horizontalNormalizedPosition(), 0.0f, 1e-3f);
    // Past half a page: the next page.
    Drag(c, {-200, 0}, 30);
    Frames(60);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_NEAR(ps->horizontalNormalizedPosition(), 0.5f, 1e-3f);
    // A quick short flick turns the page too.
    Drag(c, {-90, 0}, 3);
    Frames(60);
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_NEAR(RT(pages).anchoredPosition.x, -600.0f, 0.5f);
    EXPECT_EQ(changes, 2);
}
