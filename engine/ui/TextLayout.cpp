/*
 * Turns UTF-8 text into positioned glyphs in pixels. Layout first has ParseRichText split the text
 * into coloured runs, then decodes them into one flat array of code points with colours. Line
 * breaking works on index ranges of that array and records a pen x for each placed character. A
 * last pass aligns the lines in the box and emits the glyphs, so breaking does not depend on
 * alignment.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "engine/ui/Font.h"

namespace rf {

namespace {
glm::vec4 Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

// Returns -1 for a character that is not a hex digit, which ParseColor treats as failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct Styled {
    uint32_t cp;
    glm::vec4 color;
};
}  // namespace

bool TextLayout::ParseColor(const std::string& raw, glm::vec4& out) {
    std::string name = raw;
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
        name = name.substr(1, name.size() - 2);
    if (!name.empty() && name[0] == '#') {
        const size_t n = name.size() - 1;
        if (n != 6 && n != 8) return false;
        // Alpha stays 1 with six digits: #ff8000 gives 1, 128/255 and 0. Collecting here first
        // keeps `out` unchanged if a later digit is bad.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < n / 2; ++i) {
            const int hi = HexDigit(name[1 + 2 * i]), lo = HexDigit(name[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    static const std::unordered_map<std::string, uint32_t> named = {
        {"red", 0xff0000},    {"green", 0x008000},     {"blue", 0x0000ff},    {"cyan", 0x00ffff},
        {"aqua", 0x00ffff},   {"magenta", 0xff00ff},   {"fuchsia", 0xff00ff}, {"yellow", 0xffff00},
        {"orange", 0xffa500}, {"white", 0xffffff},     {"black", 0x000000},   {"grey", 0x808080},
        {"gray", 0x808080},   {"lime", 0x00ff00},      {"brown", 0xa52a2a},   {"purple", 0x800080},
        {"silver", 0xc0c0c0}, {"teal", 0x008080},      {"navy", 0x000080},    {"maroon", 0x800000},
        {"olive", 0x808000},  {"lightblue", 0xadd8e6}, {"darkblue", 0x0000a0}};
    std::string lower;
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto it = named.find(lower);
    if (it == named.end()) return false;
    out = Hex(it->second);
    return true;
}

std::vector<TextRun> TextLayout::ParseRichText(const std::string& text, glm::vec4 baseColor) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom and is never popped, so back() is valid even after a
    // stray closing tag.
    std::vector<glm::vec4> stack{baseColor};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += current;
        else
            runs.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                glm::vec4 c;
                if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    // The text gathered so far belongs to the old colour, so it must be flushed
                    // before the stack changes.
                    flush();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color") {
                    flush();
                    if (stack.size() > 1) stack.pop_back();
                    i = close + 1;
                    continue;
                }
                // Dropped without a flush because the colour does not change, so the text on both
                // sides stays in one run.
                if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                    tag.rfind("size=", 0) == 0) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached for a '<' that starts no known tag. Only that one character is taken, so a
        // valid tag further on is still found.
        current += text[i++];
    }
    flush();
    return runs;
}

std::vector<uint32_t> TextLayout::DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes, or -1 for a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the string also stops here, which keeps s[i + k] below
        // in range.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence skips only its first byte, so a valid character right after it is not
        // lost.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

TextLayoutResult TextLayout::Layout(const std::string& text, const TextSettings& st) {
    TextLayoutResult r;
    Font* font = st.font;
    const int px = std::max(st.pixelSize, 1);
    r.lineHeight = font ? static_cast<float>(font->LineSkip(px)) * st.lineSpacing : static_cast<float>(px);
    // Without a font the caller still gets a line height, but no lines or glyphs.
    if (!font) return r;
    std::vector<Styled> chars;
    const std::vector<TextRun> runs =
        st.richText ? ParseRichText(text, st.color) : std::vector<TextRun>{{text, st.color}};
    for (const TextRun& run : runs)
        for (uint32_t cp : DecodeUtf8(run.text)) chars.push_back({cp, run.color});

    // Greedy line breaking: each line is a range of `chars`, with the pen x of each char.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::vector<float> penX(chars.size(), 0.0f);
    size_t lineStart = 0;
    float pen = 0.0f;
    size_t lastSpace = SIZE_MAX;
    uint32_t prev = 0;
    auto advanceOf = [&](uint32_t cp) { return static_cast<float>(font->For(px, cp).Glyph(px, cp).advance); };
    for (size_t i = 0; i < chars.size(); ++i) {
        const uint32_t cp = chars[i].cp;
        if (cp == '\n') {
            lines.push_back({lineStart, i, pen});
            lineStart = i + 1;
            pen = 0.0f;
            prev = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float kern = static_cast<float>(font->Kerning(px, prev, cp));
        const float adv = advanceOf(cp);
        // A space never triggers a break, and the first character of a line is placed even when it
        // is too wide, which keeps the loop advancing. With 10-pixel advances, no kerning and a
        // 40-pixel box, "ab cd" overflows at d (40 + 10), breaks at the space with width 20, and c
        // is measured again from 0.
        if (st.wrap && cp != ' ' && i > lineStart && pen + kern + adv > st.box.x + 0.01f) {
            size_t breakAt = lastSpace != SIZE_MAX ? lastSpace : i;
            float width = lastSpace != SIZE_MAX ? penX[lastSpace] : pen;
            lines.push_back({lineStart, breakAt, width});
            // The space at the break belongs to neither line. Without one, the word is split
            // before this character.
            lineStart = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            // Re-measure the carried-over word from the start of the new line.
            pen = 0.0f;
            prev = 0;
            for (size_t k = lineStart; k < i; ++k) {
                pen += static_cast<float>(font->Kerning(px, prev, chars[k].cp));
                penX[k] = pen;
                pen += advanceOf(chars[k].cp);
                prev = chars[k].cp;
            }
            lastSpace = SIZE_MAX;
            i -= 1;  // place this char again on the new line
            continue;
        }
        pen += kern;
        penX[i] = pen;
        pen += adv;
        prev = cp;
        if (cp == ' ') lastSpace = i;
    }
    // Pushed even when empty, so empty text still measures one line high and a final newline adds
    // a line.
    lines.push_back({lineStart, chars.size(), pen});

    // Trailing spaces do not count towards alignment.
    for (Line& l : lines) {
        size_t e = l.end;
        while (e > l.begin && chars[e - 1].cp == ' ') --e;
        l.width = e > l.begin ? penX[e - 1] + advanceOf(chars[e - 1].cp) : 0.0f;
    }
    if (st.truncate && lines.size() > 1) {
        // Half a pixel of slack absorbs rounding: a box 79.6 high with 40-pixel lines still keeps
        // two.
        const size_t fit = std::max<size_t>(1, static_cast<size_t>(std::floor((st.box.y + 0.5f) / r.lineHeight)));
        if (lines.size() > fit) lines.resize(fit);
    }

    const glm::vec2 a = AnchorFraction(st.alignment);
    const float total = r.lineHeight * static_cast<float>(lines.size());
    // A vertical fraction of 1 gives top 0 and 0.5 centres the block; one taller than the box can
    // start above it.
    r.top = (st.box.y - total) * (1.0f - a.y);
    const float ascent = static_cast<float>(font->Ascent(px));
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float x0 = std::round((st.box.x - l.width) * a.x);
        const float baseline = std::round(r.top + r.lineHeight * static_cast<float>(li) + ascent);
        r.lineWidths.push_back(l.width);
        r.lineX.push_back(x0);
        r.size.x = std::max(r.size.x, l.width);
        for (size_t i = l.begin; i < l.end; ++i) {
            if (chars[i].cp == ' ' || chars[i].cp == '\n') continue;
            r.glyphs.push_back({chars[i].cp, &font->For(px, chars[i].cp), x0 + penX[i], baseline, chars[i].color,
                                static_cast<int>(li)});
        }
    }
    r.size.y = total;
    return r;
}

}  // namespace rf
