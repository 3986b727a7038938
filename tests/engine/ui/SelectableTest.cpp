// Press feedback of buttons and toggles: colour tint, sprite swap, and the toggle's value.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIShapes.h"
#include "tests/engine/ui/UIFixture.h"

using namespace rf;
using rftest::UIFixture;

// Pointer input on a Button or Toggle is followed through to the Image that shows its state. The
// button test moves one widget through hover, press, release and disabled, then repeats the press
// with sprites instead of tints. The toggle test checks value, check mark and change events
// together.
class SelectableTest : public UIFixture {};

TEST_F(SelectableTest, TintAndSpriteSwapShowPressHoverAndDisabledStates) {
    GameObject* go = Box("Button", {0, 0}, {300, 120});
    auto* image = go->GetComponent<Image>();
    auto* button = go->AddComponent<Button>();
    Layout();
    const glm::vec2 c = Centre(go);
    pointer().PointerMove(c);
    Frames(1);
    EXPECT_EQ(image->stateTint, button->colors.highlightedColor);
    pointer().PointerDown(c);
    Frames(1);
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    EXPECT_EQ(image->stateTint, button->colors.pressedColor);
    // The tint is multiplied in when drawing, so the image's own colour stays as it was set.
    EXPECT_EQ(image->drawColor(), image->color * button->colors.pressedColor);
    pointer().PointerUp();
    Frames(1);
    EXPECT_EQ(image->stateTint, button->colors.highlightedColor);
    // The group sits on the canvas, above the button, and still disables it. The pointer has not
    // moved, so disabled wins over hover.
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    Frames(1);
    EXPECT_EQ(image->stateTint, button->colors.disabledColor);
    canvasObject->GetComponent<CanvasGroup>()->interactable = true;

    // Sprite swap: the pressed sprite shows only while held.
    button->transition = Selectable::Transition::SpriteSwap;
    // Different radii give two distinct sprites, which lets the pointer comparisons below tell
    // them apart.
    const SpritePtr normal = UIShapes::RoundedRect(10), pressed = UIShapes::RoundedRect(11);
    image->sprite = normal;
    button->pressedSprite = pressed;
    pointer().PointerDown(c);
    Frames(1);
    EXPECT_EQ(image->activeSprite(), pressed.get());
    pointer().PointerUp();
    Frames(1);
    EXPECT_EQ(image->activeSprite(), normal.get());
}

TEST_F(SelectableTest, ATogglesClickFlipsItsValueAndCheckMark) {
    GameObject* go = Box("Toggle", {0, 0}, {100, 100});
    auto* toggle = go->AddComponent<Toggle>();
    GameObject* check = Box("Check", {0, 0}, {60, 60}, go);
    toggle->graphic = check->GetComponent<Image>();
    toggle->SetIsOn(false, false);
    std::vector<bool> values;
    // Subscribed after the initial SetIsOn, so the list holds only later changes.
    Subscription s = toggle->onValueChanged.Add([&](bool v) { values.push_back(v); });
    Layout();
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
    pointer().Tap(Centre(check));  // the check mark's press bubbles to the toggle
    Frames(2);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->GetComponent<Image>()->enabled());
    // The box and its check mark share a centre, so this taps the same point again and turns the
    // toggle off.
    pointer().Tap(Centre(go));
    Frames(2);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    toggle->SetIsOn(false);  // no change, no event
    EXPECT_EQ(values.size(), 2u);
}
