/*
 * Turns a string and its style fields into glyph quads. Measuring and drawing both go through
 * LayoutFor, which works in pixels and keeps recent layouts, while PreferredSize converts back to
 * own units. Populate then asks the builder's atlas for each glyph at the same pixel size and
 * emits its quad.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMeshBuilder.h"

namespace rf {

Font* Text::activeFont() const {
    return font ? font.get() : Font::Default().get();
}

const TextLayoutResult& Text::LayoutFor(glm::vec2 box, float pixelScale) const {
    TextSettings s;
    s.font = activeFont();
    // Populate repeats this rounding, and the two must agree or the glyph pictures would not match
    // their spacing: fontSize 48 at scale 0.5 gives 24.
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    s.lineSpacing = lineSpacing;
    s.box = box * pixelScale;
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    s.truncate = verticalOverflow == VerticalOverflow::Truncate;
    s.alignment = alignment;
    s.color = color;
    s.richText = richText;
    // Every input of the layout is compared, so the public style fields can change without a call
    // to drop the cache.
    auto same = [&](const CachedLayout& c) {
        const TextSettings& o = c.settings;
        return c.valid && o.font == s.font && o.pixelSize == s.pixelSize && o.lineSpacing == s.lineSpacing &&
               o.box == s.box && o.wrap == s.wrap && o.truncate == s.truncate && o.alignment == s.alignment &&
               o.color == s.color && o.richText == s.richText && c.text == m_Text;
    };
    for (const CachedLayout& c : m_Cache)
        if (same(c)) return c.result;
    CachedLayout& slot = m_Cache[m_NextSlot];
    m_NextSlot = (m_NextSlot + 1) % 3;
    slot = {m_Text, s, TextLayout::Layout(m_Text, s), true};
    return slot.result;
}

glm::vec2 Text::PreferredSize(float pixelScale) const {
    pixelScale = std::max(pixelScale, 1e-3f);
    const auto* rt = GetComponent<RectTransform>();
    // The box is too wide to wrap in practice, so lines end only at newlines. The size is copied
    // out before the next call can replace the layout.
    const glm::vec2 one = LayoutFor({1e6f, 1e6f}, pixelScale).size;
    const float width = one.x / pixelScale;
    if (horizontalOverflow == HorizontalOverflow::Wrap && rt && rt->size().x > 0.0f) {
        return {width, LayoutFor({rt->size().x, 1e6f}, pixelScale).size.y / pixelScale};
    }
    return {width, one.y / pixelScale};
}

void Text::Populate(UIMeshBuilder& b, const UINode& node) {
    Font* f = activeFont();
    if (!f || m_Text.empty()) return;
    const float scale = node.scale;
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const TextLayoutResult& layout = LayoutFor(node.screen.size() / scale, scale);
    const glm::vec2 origin(std::round(node.screen.min.x), std::round(node.screen.max.y));
    const glm::vec4 tint = stateTint;
    auto draw = [&](glm::vec2 offset, const glm::vec4* override) {
        for (const LaidGlyph& g : layout.glyphs) {
            const AtlasGlyph& a = b.atlas().Glyph(*g.font, px, g.codepoint);
            if (!a.visible) continue;
            // Screen y grows upward but baselines are measured downward: origin 500, baseline 40
            // and ascent 30 put the top at 490.
            const float top = origin.y - (g.baseline - static_cast<float>(g.font->Ascent(px))) + offset.y;
            const float left = origin.x + g.x + offset.x;
            glm::vec4 c = override ? *override : g.color;
            // Fading the text fades its effects too: effect alpha 0.5 with text alpha 0.5 gives
            // 0.25.
            if (override) c.a *= color.a;
            b.AtlasQuad({{left, top - a.size.y}, {left + a.size.x, top}}, a.uv, c * tint);
        }
    };
    if (shadow.enabled) draw(glm::round(shadow.distance * scale), &shadow.color);
    if (outline.enabled) {
        // At least one pixel, so a thin outline does not vanish at small scales.
        const glm::vec2 d = glm::max(glm::abs(outline.distance * scale), glm::vec2(1.0f));
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                if (x || y) draw(glm::vec2(x, y) * d, &outline.color);
    }
    draw(glm::vec2(0.0f), nullptr);
}

}  // namespace rf
