#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace rf {

class Text;
class Image;

// A one-line text box. A click focuses it; typed text (the input layer's text events) goes
// in at the end, Backspace removes the last character, Return or a press elsewhere ends
// the edit. The caret image blinks after the text while focused; the placeholder shows
// while it is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType : uint8_t { Standard, IntegerNumber, DecimalNumber };

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    Ref<Image> caret;  // a thin image, a child of the text's object
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none (counted in code points)
    float caretBlinkRate = 1.7f;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return m_Text; }
    // Sets the text, keeping only what the content type allows.
    void SetText(const std::string& text);
    bool isFocused() const { return m_Focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Whether `c` may be added to `current` (the numbers-only rules).
    bool Accepts(const std::string& current, uint32_t c) const;
    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable()) ActivateInputField();
    }

protected:
    void OnEnable() override { Refresh(); }
    void Update() override;
    void OnDisable() override;

private:
    // Appends what is allowed; returns whether anything changed.
    bool Append(const std::string& typed);
    void Refresh();
    std::string m_Text;
    bool m_Focused = false;
    double m_FocusTime = 0.0;
};

}  // namespace rf
