#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace rf {

// A line or block of UI text: UTF-8, laid out and rasterised at the pixel size it is
// drawn at (fontSize in canvas units times the canvas scale), so it stays crisp on every
// screen. Colour tags ("<color=red>...</color>") colour parts of it.
class Text : public Graphic, public LayoutSource {
public:
    enum class HorizontalOverflow : uint8_t { Wrap, Overflow };
    enum class VerticalOverflow : uint8_t { Truncate, Overflow };
    // A copy of every glyph drawn under the text: an outline (eight copies around it) or a
    // drop shadow (one copy), `distance` in canvas units.
    struct Effect {
        bool enabled = false;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
        glm::vec2 distance{2.0f, -2.0f};
    };

    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    float fontSize = 48.0f;
    FontPtr font;  // none: Font::Default()
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    float lineSpacing = 1.0f;
    bool richText = true;
    Effect outline;
    Effect shadow;

    // The font used (the default when none is set).
    Font* activeFont() const;
    // Lays the text out for a box of `box` own units drawn at `pixelScale` pixels per unit.
    // The result lives in a small cache: valid until the next call on this text.
    const TextLayoutResult& LayoutFor(glm::vec2 box, float pixelScale) const;
    // Width of the text on one line and height of its lines at the current width (own units).
    glm::vec2 PreferredSize(float pixelScale) const override;
    void Populate(UIMeshBuilder& builder, const UINode& node) override;

private:
    // The last three layouts (a fitter's two measures and the drawn box), reused while nothing
    // that shapes them changed.
    struct CachedLayout {
        std::string text;
        TextSettings settings;
        TextLayoutResult result;
        bool valid = false;
    };
    mutable CachedLayout m_Cache[3];
    mutable int m_NextSlot = 0;
    std::string m_Text;
};

}  // namespace rf
