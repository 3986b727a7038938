#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/UIRect.h"

namespace rf {

class Font;

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool operator==(const TextRun&) const = default;
};

// One placed glyph, in pixels: x of the pen, baseline measured down from the box's top.
struct LaidGlyph {
    uint32_t codepoint = 0;
    Font* font = nullptr;  // the font that has the glyph (may be the fallback)
    float x = 0.0f;
    float baseline = 0.0f;
    glm::vec4 color{1.0f};
    int line = 0;
};

// How a block of text is laid out; sizes in pixels.
struct TextSettings {
    Font* font = nullptr;
    int pixelSize = 32;
    float lineSpacing = 1.0f;
    glm::vec2 box{0.0f};    // the rectangle the text sits in
    bool wrap = true;       // break lines at the box width (at spaces, else anywhere)
    bool truncate = false;  // drop lines that do not fit the box height (one stays)
    TextAnchor alignment = TextAnchor::UpperLeft;
    glm::vec4 color{1.0f};
    bool richText = true;  // read <color=...> tags
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<float> lineWidths;
    std::vector<float> lineX;  // left edge of each line after alignment
    float lineHeight = 0.0f;
    float top = 0.0f;      // top of the first line after vertical alignment
    glm::vec2 size{0.0f};  // widest line, height of all lines
};

// Text measurement and line breaking shared by Text, input fields and tests.
namespace TextLayout {
// Splits "<color=red>a</color>b" into coloured runs. Named colours (red, green, blue, cyan,
// magenta, yellow, orange, white, black, grey, ...) and #RRGGBB / #RRGGBBAA; tags nest; <b>,
// <i> and <size=..> are dropped (the display font is bold already); anything else that
// looks like a tag stays as text.
std::vector<TextRun> ParseRichText(const std::string& text, glm::vec4 baseColor);
// Reads a named or #hex colour; false (and `out` untouched) when it is neither.
bool ParseColor(const std::string& name, glm::vec4& out);
// The code points of UTF-8 text; broken sequences read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
// Lays the text out in the box.
TextLayoutResult Layout(const std::string& text, const TextSettings& settings);
}  // namespace TextLayout

}  // namespace rf
