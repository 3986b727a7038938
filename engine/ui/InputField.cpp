/*
 * Holds a UTF-8 string and keeps a text, a placeholder and a caret component in step with it.
 * Typed and assigned text both pass through Append, which asks Accepts about each code point;
 * Refresh then shows the result. Focus opens the field to input in Update, which relies on the
 * event system having found the hovered object earlier in the frame. Components are refreshed
 * before an event is raised, so handlers see the new state on screen.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace rf {

namespace {
// Appends one code point as one to four bytes: a lead byte with the top bits, then six bits per
// following byte. U+20AC becomes E2 82 AC.
void EncodeUtf8(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

bool InputField::Accepts(const std::string& current, uint32_t c) const {
    // Control characters are refused, line breaks and tabs among them, which keeps the text on one
    // line.
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit > 0 && static_cast<int>(TextLayout::DecodeUtf8(current).size()) >= characterLimit) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            // Characters only go in at the end, so an empty `current` means the minus would come
            // first. A lone "-" is accepted, so handlers may receive text that is not yet a
            // number.
            return (c >= '0' && c <= '9') || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            if (c >= '0' && c <= '9') return true;
            if (c == '-') return current.empty();
            return c == '.' && current.find('.') == std::string::npos;
    }
    return false;
}

bool InputField::Append(const std::string& typed) {
    bool changed = false;
    for (uint32_t c : TextLayout::DecodeUtf8(typed)) {
        // Each code point is judged against the text built so far and refused ones are skipped:
        // "1.2.3" in a decimal field becomes "1.23".
        if (!Accepts(m_Text, c)) continue;
        EncodeUtf8(c, m_Text);
        changed = true;
    }
    return changed;
}

void InputField::SetText(const std::string& text) {
    const std::string before = m_Text;
    m_Text.clear();
    Append(text);
    Refresh();
    // Raised only when the filtered result differs, so a handler that sets the same text again
    // does not loop.
    if (m_Text != before) onValueChanged.Raise(m_Text);
}

void InputField::ActivateInputField() {
    if (m_Focused) return;
    m_Focused = true;
    m_FocusTime = Time::unscaledTime();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before the event, so a handler sees the field unfocused and a nested call returns at
    // once.
    m_Focused = false;
    Refresh();
    onEndEdit.Raise(m_Text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Focus is dropped here without raising onEndEdit.
    m_Focused = false;
    Refresh();
}

void InputField::Update() {
    if (!m_Focused) return;
    Input& in = engine().input();
    // A press anywhere but on this field ends the edit.
    if (in.GetPointerDown()) {
        // With no event system nothing counts as hit, so any press ends the edit.
        const EventSystem* es = EventSystem::current();
        GameObject* hit = es ? es->hovered() : nullptr;
        if (!hit || !hit->transform().IsChildOf(transform())) {
            DeactivateInputField();
            return;
        }
    }
    bool changed = Append(in.inputString());
    if (in.GetKeyDown(Key::Backspace) && !m_Text.empty()) {
        // Remove the last code point, not the last byte.
        size_t cut = m_Text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(m_Text[cut]) & 0xC0) == 0x80) --cut;
        // For "aé" (61 C3 A9) the cut steps back from A9 to C3, and "a" remains.
        m_Text.erase(cut);
        changed = true;
    }
    if (changed) {
        Refresh();
        onValueChanged.Raise(m_Text);
    }
    // Comes after the typed text is handled, so onValueChanged for the last characters precedes
    // onEndEdit.
    if (in.GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    // Needed on frames without input as well, since the caret's blink is worked out in Refresh.
    Refresh();
}

void InputField::Refresh() {
    Text* t = textComponent.Get();
    if (t) {
        // Typed tags should appear as plain characters, not be read as markup.
        t->richText = false;
        t->SetText(m_Text);
    }
    if (Text* p = placeholder.Get()) p->SetEnabled(m_Text.empty() && !m_Focused);
    Image* c = caret.Get();
    if (!c) return;
    const double since = Time::unscaledTime() - m_FocusTime;
    // Lit for the first half of each cycle, starting at the moment of focus. At 1.7 cycles a
    // second that is about 0.29 seconds on, then as long off.
    const bool on = m_Focused && std::fmod(since * caretBlinkRate, 1.0) < 0.5;
    c->SetEnabled(on);
    auto* crt = c->GetComponent<RectTransform>();
    auto* trt = t ? t->GetComponent<RectTransform>() : nullptr;
    if (!on || !crt || !trt) return;
    // Just after the last glyph, on the last line, in the text's own units.
    const float scale = std::max(trt->screenScale(), 1e-3f);
    const TextLayoutResult layout = t->LayoutFor(trt->size(), scale);
    float x = 0.0f, top = layout.top;
    if (!layout.lineWidths.empty()) {
        x = layout.lineX.back() + layout.lineWidths.back();
        top += layout.lineHeight * static_cast<float>(layout.lineWidths.size() - 1);
    } else {
        // Empty text has no line to follow, so the caret stands where the alignment would start
        // one.
        x = (trt->size().x * scale) * AnchorFraction(t->alignment).x;
    }
    const float h = layout.lineHeight / scale;
    crt->anchorMin = crt->anchorMax = glm::vec2(0.0f, 1.0f);
    crt->pivot = glm::vec2(0.0f, 1.0f);
    // Layout values are in screen pixels, hence the division. At scale 2, a line ending at 100
    // with its top at 10 puts the caret at (52, -5); y is negative because it is measured down
    // from the top left anchor.
    crt->anchoredPosition = {x / scale + 2.0f, -top / scale};
    crt->sizeDelta = {std::max(crt->sizeDelta.x, 3.0f), h};
}

}  // namespace rf
