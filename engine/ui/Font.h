#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace rf {

// Size and placement of one glyph at one pixel size; y measured up from the baseline.
struct GlyphMetrics {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int advance = 0;
    bool provided = false;
};

// A TrueType font file read through SDL2_ttf (FreeType). Faces are opened per pixel size,
// so text is measured and rasterised at exactly the size it is drawn. Code points the file
// lacks come from the fallback font (DejaVu Sans).
//
// Lifetime: fonts are shared (FontPtr); the library and its caches live for the process.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens a font file; nullptr with a log line when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The game's display font: rounded Comfortaa Bold where installed, else DejaVu Sans Bold.
    static std::shared_ptr<Font> Default();
    // DejaVu Sans (regular), the fallback for missing glyphs.
    static std::shared_ptr<Font> Fallback();

    const std::string& path() const { return m_Path; }
    // A unique number per font, for glyph cache keys.
    uint32_t id() const { return m_Id; }

    // Line metrics in pixels at `pixelSize`.
    int Ascent(int pixelSize);
    int Descent(int pixelSize);  // negative: below the baseline
    int LineSkip(int pixelSize);
    GlyphMetrics Glyph(int pixelSize, uint32_t codepoint);
    // Kerning adjustment in pixels between two code points.
    int Kerning(int pixelSize, uint32_t previous, uint32_t codepoint);
    // White RGBA pixels of the glyph (alpha carries coverage), its box from the pen's
    // line top: `width` × `height` with the top row at the ascent line. False for none.
    bool Rasterize(int pixelSize, uint32_t codepoint, std::vector<uint8_t>& rgba, int& width, int& height);

    // The font whose glyph is used for `codepoint` (this one, or the fallback).
    Font& For(int pixelSize, uint32_t codepoint);

private:
    explicit Font(std::string path);
    _TTF_Font* Face(int pixelSize);

    std::string m_Path;
    uint32_t m_Id;
    std::unordered_map<int, _TTF_Font*> m_Faces;
    std::unordered_map<uint64_t, GlyphMetrics> m_Glyphs;
    bool m_Broken = false;
    static inline uint32_t s_NextId = 1;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace rf
