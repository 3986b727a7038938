// Hit order, bubbling, click versus drag, enter/exit, canvas groups and the game's check
// that the pointer belongs to the UI.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UIFixture.h"

using namespace rf;
using rftest::Journal;
using rftest::UIFixture;

namespace {
// Writes every pointer event it gets as "<object>:<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
public:
    explicit Recorder(Journal& j) : m_J(j) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
    void OnScroll(PointerEventData&) override { Add("scroll"); }

private:
    void Add(const char* what) { m_J.Add(gameObject().name() + ":" + what); }
    Journal& m_J;
};

// Only clicks: the rest bubbles past it.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    explicit ClickOnly(Journal& j) : m_J(j) {}
    void OnPointerClick(PointerEventData&) override { m_J.Add(gameObject().name() + ":click"); }

private:
    Journal& m_J;
};
}  // namespace

class EventSystemTest : public UIFixture {
protected:
    void Press(glm::vec2 p) {
        pointer().PointerDown(p);
        Frames(1);
    }
    void MoveTo(glm::vec2 p) {
        pointer().PointerMove(p);
        Frames(1);
    }
    void Release() {
        pointer().PointerUp();
        Frames(1);
    }
};

TEST_F(EventSystemTest, TheFrontMostElementGetsThePressAndEventsBubbleToParentsThatHandleThem) {
    GameObject* back = Box("Back", {0, 0}, {400, 400});
    back->AddComponent<Recorder>(journal);
    GameObject* panel = Box("Panel", {0, 0}, {300, 300});
    panel->AddComponent<Recorder>(journal);
    GameObject* label = Box("Label", {0, 0}, {100, 100}, panel);  // a graphic with no handlers
    Layout();
    Press(Centre(label));
    Release();
    // Panel is in front of Back; the label's events bubble to Panel; Back never hears.
    EXPECT_TRUE(journal.Has("Panel:down"));
    EXPECT_TRUE(journal.Has("Panel:up"));
    EXPECT_TRUE(journal.Has("Panel:click"));
    EXPECT_FALSE(journal.Has("Back:down"));
    EXPECT_FALSE(journal.Has("Back:click"));

    // Each kind of event bubbles on its own: the child takes clicks, the press goes on up.
    journal.lines.clear();
    label->AddComponent<ClickOnly>(journal);
    Press(Centre(label));
    Release();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Panel:down", "Panel:up", "Label:click"}));
}

TEST_F(EventSystemTest, AClickNeedsReleaseOverTheSameElementAndNoDragPastTheThreshold) {
    GameObject* a = Box("A", {-200, 0}, {300, 300});
    a->AddComponent<Recorder>(journal);
    GameObject* b = Box("B", {200, 0}, {300, 300});
    b->AddComponent<Recorder>(journal);
    Layout();
    const glm::vec2 p = Centre(a);
    events().dragThreshold = 10.0f;

    // Wobbling under the threshold is still a click, with no drag events.
    Press(p);
    MoveTo(p + glm::vec2(6, 6));  // 8.5 px
    Release();
    EXPECT_TRUE(journal.Has("A:click"));
    EXPECT_FALSE(journal.Has("A:begindrag"));

    // Past the threshold it is a drag: begin, drag, end, and no click, even back on A.
    journal.lines.clear();
    Press(p);
    MoveTo(p + glm::vec2(0, 12));
    MoveTo(p);
    Release();
    // One drag event per frame that moved, the first one in the frame the drag began.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"A:down", "A:begindrag", "A:drag", "A:drag", "A:up", "A:enddrag"}));

    // Released over another element: up goes to the pressed one, nobody clicks.
    journal.lines.clear();
    events().dragThreshold = 1000.0f;
    Press(p);
    MoveTo(Centre(b));
    Release();
    EXPECT_TRUE(journal.Has("A:up"));
    EXPECT_FALSE(journal.Has("A:click"));
    EXPECT_FALSE(journal.Has("B:click"));
    EXPECT_FALSE(journal.Has("B:up"));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAlongTheHierarchy) {
    GameObject* panel = Box("Panel", {0, 0}, {600, 600});
    panel->AddComponent<Recorder>(journal);
    GameObject* child = Box("Child", {150, 0}, {200, 200}, panel);
    child->AddComponent<Recorder>(journal);
    Layout();
    const glm::vec2 outside(10, 10);
    MoveTo(outside);
    MoveTo(Centre(panel) - glm::vec2(200, 0));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Panel:enter"}));
    MoveTo(Centre(child));
    // Moving onto the child enters it without leaving the panel it lies in.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Panel:enter", "Child:enter"}));
    MoveTo(outside);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Panel:enter", "Child:enter", "Child:exit", "Panel:exit"}));
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockInputAndMasksLetThePointerThroughToWhatIsBehind) {
    GameObject* back = Box("Back", {0, 0}, {500, 500});
    back->AddComponent<Recorder>(journal);
    GameObject* overlay = Box("Overlay", {0, 0}, {500, 500});
    overlay->AddComponent<Recorder>(journal);
    auto* group = overlay->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Layout();
    Press(Centre(back));
    Release();
    EXPECT_TRUE(journal.Has("Back:click"));
    EXPECT_FALSE(journal.Has("Overlay:down"));

    // A child of a masked parent is hit only inside the mask.
    GameObject* viewport = Box("Viewport", {0, 600}, {200, 200}, nullptr, false);
    viewport->AddComponent<RectMask>();
    GameObject* item = Box("Item", {0, 0}, {600, 100}, viewport);
    Layout();
    EXPECT_EQ(events().Raycast(Centre(viewport)), item);
    EXPECT_EQ(events().Raycast(Centre(viewport) + glm::vec2(250, 0)), nullptr);
}

TEST_F(EventSystemTest, ButtonsIgnoreThePointerWhileTheyOrTheirGroupAreNotInteractable) {
    GameObject* go = Box("Button", {0, 0}, {300, 120});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    Subscription s = button->onClick.Add([&] { ++clicks; });
    Layout();
    pointer().Tap(Centre(go));
    Frames(2);
    EXPECT_EQ(clicks, 1);
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    pointer().Tap(Centre(go));
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), Selectable::State::Disabled);
    group->interactable = true;
    button->interactable = false;
    pointer().Tap(Centre(go));
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ThePointerBelongsToTheUIOverItAndForAPressThatBeganOnIt) {
    GameObject* hud = Box("Hud", {0, 800}, {1080, 200});  // a bar across the top
    GameObject* hint = Box("Hint", {0, 0}, {1080, 400});  // decoration over the playfield
    hint->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Layout();
    const glm::vec2 playfield(540, 500);

    // Over the playfield, even under decoration that lets input through: the tower's.
    MoveTo(playfield);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    MoveTo(Centre(hint));
    EXPECT_FALSE(EventSystem::IsPointerOverUI());

    // A press on the HUD keeps the pointer for the UI while dragged down over the tower,
    // through the frame it is released in.
    Press(Centre(hud));
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    MoveTo(playfield);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_TRUE(events().pointerCaptured());
    Release();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());

    // A press that began on the playfield stays the tower's over the HUD.
    Press(playfield);
    EXPECT_FALSE(events().pointerCaptured());
    MoveTo(Centre(hud) + glm::vec2(0, 1));
    EXPECT_FALSE(events().pointerCaptured());
    Release();
}

TEST_F(EventSystemTest, CanvasesOfHigherSortingOrderAreHitFirst) {
    GameObject* popupRoot = Make("PopupCanvas");
    popupRoot->AddComponent<RectTransform>();
    popupRoot->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* popup = Make("Popup", &popupRoot->transform());
    popup->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    popup->AddComponent<Image>();
    // Created first, but in the lower canvas.
    GameObject* under = Box("Under", {0, 0}, {400, 400});
    Frames(1);
    EXPECT_EQ(events().Raycast({540, 960}), popup);
    EXPECT_EQ(events().Raycast({540 + 150, 960}), under);
}
