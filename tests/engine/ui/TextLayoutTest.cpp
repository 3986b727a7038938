// Colour tags, UTF-8, line breaking and alignment, measured with the shipped display font.
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

using namespace rf;

namespace {
const glm::vec4 kBase{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 kRed{1, 0, 0, 1}, kYellow{1, 1, 0, 1}, kMagenta{1, 0, 1, 1};

TextSettings Settings(float width, TextAnchor align = TextAnchor::UpperLeft) {
    TextSettings s;
    s.font = Font::Default().get();
    s.pixelSize = 40;
    s.box = {width, 400.0f};
    s.alignment = align;
    s.color = kBase;
    return s;
}
}  // namespace

TEST(TextLayoutTest, ColourTagsBecomeRunsAndAnythingElseStaysText) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"<color=red>a</color>b", {{"a", kRed}, {"b", kBase}}},
        {"x <color=yellow>y <color=#FF00FF>z</color> w</color>",
         {{"x ", kBase}, {"y ", kYellow}, {"z", kMagenta}, {" w", kYellow}}},
        {"<color=#ff000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=\"orange\">o</color>", {{"o", {1, 165 / 255.0f, 0, 1}}}},
        // Unclosed tags colour to the end; stray closes are dropped; unknown tags stay.
        {"<color=red>open", {{"open", kRed}}},
        {"a</color>b", {{"ab", kBase}}},
        {"<color=nope>x</color> <3 <b>bold</b>", {{"<color=nope>x <3 bold", kBase}}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::ParseRichText(c.text, kBase), c.runs) << c.text;
    glm::vec4 out(0.0f);
    EXPECT_FALSE(TextLayout::ParseColor("#12345", out));
    EXPECT_FALSE(TextLayout::ParseColor("#GG0000", out));
    EXPECT_TRUE(TextLayout::ParseColor("Cyan", out));
    EXPECT_EQ(out, glm::vec4(0, 1, 1, 1));
}

TEST(TextLayoutTest, Utf8DecodesToCodePointsAndBrokenBytesReadAsReplacement) {
    EXPECT_EQ(TextLayout::DecodeUtf8("aé€😀"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE2\x28\xA1x"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD, 'x'}));
}

TEST(TextLayoutTest, TheRealFontMeasuresLongerTextWiderAndKernsPairs) {
    ASSERT_NE(Font::Default(), nullptr) << "install fonts-comfortaa or fonts-dejavu-core";
    Font& f = *Font::Default();
    const float one = TextLayout::Layout("Level", Settings(1e6f)).size.x;
    const float two = TextLayout::Layout("Level Level", Settings(1e6f)).size.x;
    EXPECT_GT(one, 60.0f);
    EXPECT_NEAR(two, 2 * one + f.Glyph(40, ' ').advance, 2.0f);
    // Twice the pixel size, about twice the width: rasterised at the size it is drawn.
    TextSettings big = Settings(1e6f);
    big.pixelSize = 80;
    EXPECT_NEAR(TextLayout::Layout("Level", big).size.x / one, 2.0f, 0.08f);
    // Kerning: "AV" sits tighter than its two advances where the font kerns the pair.
    const int kern = f.Kerning(40, 'A', 'V');
    const float av = TextLayout::Layout("AV", Settings(1e6f)).size.x;
    EXPECT_NEAR(av, f.Glyph(40, 'A').advance + f.Glyph(40, 'V').advance + kern, 0.5f);
    // A glyph the display font lacks comes from the fallback.
    EXPECT_NE(&f.For(40, 0x2605), nullptr);
    EXPECT_TRUE(f.For(40, 0x2605).Glyph(40, 0x2605).provided) << "★ from DejaVu";
}

TEST(TextLayoutTest, WrappingBreaksAtSpacesWithinTheWidthAndLongWordsAnywhere) {
    const std::string text = "drop the ball through the gaps and collect every coin";
    const TextLayoutResult r = TextLayout::Layout(text, Settings(300.0f));
    ASSERT_GT(r.lineWidths.size(), 2u);
    for (float w : r.lineWidths) EXPECT_LE(w, 300.0f);
    // Every glyph is kept (spaces are not drawn).
    size_t letters = 0;
    for (char c : text) letters += c != ' ';
    EXPECT_EQ(r.glyphs.size(), letters);
    // Lines start with a word, never a space, and follow each other by the line height.
    EXPECT_EQ(r.glyphs.front().codepoint, static_cast<uint32_t>('d'));
    for (size_t i = 1; i < r.glyphs.size(); ++i)
        if (r.glyphs[i].line != r.glyphs[i - 1].line) {
            EXPECT_NEAR(r.glyphs[i].x, 0.0f, 3.0f);
            EXPECT_NEAR(r.glyphs[i].baseline - r.glyphs[i - 1].baseline, r.lineHeight, 1.0f);
        }
    // A word wider than the box breaks inside it; no wrapping keeps one line.
    const TextLayoutResult longWord = TextLayout::Layout("Supercalifragilistic", Settings(120.0f));
    EXPECT_GT(longWord.lineWidths.size(), 1u);
    for (float w : longWord.lineWidths) EXPECT_LE(w, 120.0f);
    TextSettings noWrap = Settings(300.0f);
    noWrap.wrap = false;
    EXPECT_EQ(TextLayout::Layout(text, noWrap).lineWidths.size(), 1u);
    EXPECT_EQ(TextLayout::Layout("one\ntwo\n\nfour", noWrap).lineWidths.size(), 4u);
    // Truncation keeps the lines that fit the box height.
    TextSettings shortBox = Settings(300.0f);
    shortBox.box.y = r.lineHeight * 2.5f;
    shortBox.truncate = true;
    EXPECT_EQ(TextLayout::Layout(text, shortBox).lineWidths.size(), 2u);
}

TEST(TextLayoutTest, AlignmentPlacesLinesLeftCentreOrRightAndTopMiddleOrBottom) {
    const float width = 600.0f;
    const TextLayoutResult left = TextLayout::Layout("Coins", Settings(width, TextAnchor::UpperLeft));
    const TextLayoutResult mid = TextLayout::Layout("Coins", Settings(width, TextAnchor::MiddleCenter));
    const TextLayoutResult right = TextLayout::Layout("Coins", Settings(width, TextAnchor::LowerRight));
    const float w = left.lineWidths[0];
    EXPECT_EQ(left.lineX[0], 0.0f);
    EXPECT_NEAR(mid.lineX[0], (width - w) / 2, 1.0f);
    EXPECT_NEAR(right.lineX[0], width - w, 1.0f);
    EXPECT_EQ(left.top, 0.0f);
    EXPECT_NEAR(mid.top, (400.0f - left.lineHeight) / 2, 0.5f);
    EXPECT_NEAR(right.top, 400.0f - left.lineHeight, 0.5f);
    // Colour runs survive layout: each glyph keeps its run's colour.
    const TextLayoutResult tagged = TextLayout::Layout("a<color=red>b</color>c", Settings(width));
    ASSERT_EQ(tagged.glyphs.size(), 3u);
    EXPECT_EQ(tagged.glyphs[0].color, kBase);
    EXPECT_EQ(tagged.glyphs[1].color, kRed);
    EXPECT_EQ(tagged.glyphs[2].color, kBase);
    // Tags take no room.
    EXPECT_NEAR(tagged.size.x, TextLayout::Layout("abc", Settings(width)).size.x, 0.5f);
}
