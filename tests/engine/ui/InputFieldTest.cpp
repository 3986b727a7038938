// The one-line text field: focus, typing, the numbers-only rules, limits and end of edit.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

using namespace rf;
using rftest::UIFixture;

// Scripted pointer and key input, or direct calls, drive an InputField, and the tests read back
// its text, focus, events and caret. SetUp builds the field as a box with a stretched Text child
// and a caret Image below that text, then hands both to the component. Input is only queued on the
// scripted source, so a frame has to run before its effect can be checked.
class InputFieldTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        fieldObject = Box("Field", {0, 0}, {600, 100});
        field = fieldObject->AddComponent<InputField>();
        GameObject* t = Make("Text", &fieldObject->transform());
        t->AddComponent<RectTransform>()->Stretch();
        text = t->AddComponent<Text>();
        field->textComponent = text;
        GameObject* c = Make("Caret", &t->transform());
        c->AddComponent<RectTransform>();
        caret = c->AddComponent<Image>();
        field->caret = caret;
        Frames(1);
    }
    void Type(const std::string& s) {
        pointer().TypeText(s);
        Frames(1);
    }
    GameObject* fieldObject = nullptr;
    InputField* field = nullptr;
    Text* text = nullptr;
    Image* caret = nullptr;
};

TEST_F(InputFieldTest, NumbersOnlyFieldsKeepDigitsAndOneSignOrPoint) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    using CT = InputField::ContentType;
    const Case cases[] = {
        {CT::IntegerNumber, "12a3", "123"},         {CT::IntegerNumber, "-4-5", "-45"},
        {CT::IntegerNumber, "1.5", "15"},           {CT::IntegerNumber, "٣ 7", "7"},  // only ASCII digits
        {CT::DecimalNumber, "-3.14.15", "-3.1415"}, {CT::DecimalNumber, "..5", ".5"},
        {CT::Standard, "Héllo 1!", "Héllo 1!"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        // The type is set before the text because the filter works on text as it goes in, even
        // through SetText and without focus. For "-3.14.15" the second point is dropped but the
        // digits after it stay, giving "-3.1415".
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
}

TEST_F(InputFieldTest, AClickFocusesTypedTextGoesInAndReturnEndsTheEdit) {
    field->contentType = InputField::ContentType::IntegerNumber;
    std::vector<std::string> changes, ends;
    // The handlers write to the vectors by reference. Both vectors are declared first, so they
    // outlive the subscriptions.
    Subscription a = field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
    Subscription b = field->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

    Type("99");  // not focused: ignored
    EXPECT_EQ(field->text(), "");
    pointer().Tap(Centre(fieldObject));
    Frames(2);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(caret->enabled()) << "the caret shows right after focusing";
    Type("12x");
    Type("5");
    EXPECT_EQ(field->text(), "125");
    EXPECT_EQ(text->text(), "125");
    pointer().KeyDown(Key::Backspace);
    Frames(1);
    pointer().KeyUp(Key::Backspace);
    EXPECT_EQ(field->text(), "12");
    // One event per frame that changed the text, not one per character: "12x" reports "12" once.
    // The ignored "99" reported nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"12", "125", "12"}));
    // The caret sits right of the text, inside the field.
    Frames(1);
    EXPECT_GT(RT(&caret->gameObject()).anchoredPosition.x, 10.0f);
    EXPECT_LT(RT(&caret->gameObject()).anchoredPosition.x, 300.0f);

    pointer().KeyDown(Key::Return);
    Frames(1);
    EXPECT_FALSE(field->isFocused());
    // Return reports the final text exactly once, as the field loses focus and hides its caret.
    EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
    EXPECT_FALSE(caret->enabled());
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndTheLimitCountsCharactersNotBytes) {
    field->characterLimit = 3;
    field->ActivateInputField();
    // Four characters but eight bytes in UTF-8. A limit of three bytes would cut through the
    // middle of "ö".
    Type("äöüß");
    EXPECT_EQ(field->text(), "äöü");
    pointer().KeyDown(Key::Backspace);
    Frames(1);
    EXPECT_EQ(field->text(), "äö") << "backspace removes a whole character";
    // The field is centred on the 1080×1920 canvas and spans x 240 to 840 and y 910 to 1010, so
    // this point is well outside it.
    pointer().Tap({20, 20});
    Frames(2);
    EXPECT_FALSE(field->isFocused());
}
