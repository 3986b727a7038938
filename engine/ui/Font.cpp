/*
 * Opens TrueType files through SDL2_ttf and answers line metrics, kerning and glyph pixels at a
 * given pixel size. Load keeps one Font per path string and hands the same one out again.
 * Measuring and drawing both go through Face, which opens a size on first use and keeps it, so the
 * first call at a new size reads the file. None of the caches here takes a lock, so calls from
 * several threads need outside ordering.
 */
#include "engine/ui/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Debug.h"

namespace rf {

namespace {
constexpr int kMaxPixelSize = 512;

// The static result makes this run once: a failed start is logged a single time and not tried
// again.
bool EnsureTtf() {
    static const bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Debug::LogError(std::string("[Font] SDL2_ttf did not start (") + TTF_GetError() +
                        "); text is measured as empty. Check the libsdl2-ttf install");
        return false;
    }();
    return ok;
}

const char* const kDisplayFonts[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* const kFallbackFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Takes the first path that exists, so the order of the lists is the order of preference. The
// error_code overload turns a file system error into "not there" instead of an exception.
FontPtr FirstFound(const char* const* paths, size_t count) {
    std::error_code ec;
    for (size_t i = 0; i < count; ++i)
        if (std::filesystem::exists(paths[i], ec)) return Font::Load(paths[i]);
    return nullptr;
}
}  // namespace

// Ids count up from 1 and are not handed back when a font is destroyed.
Font::Font(std::string path) : m_Path(std::move(path)), m_Id(s_NextId++) {}

Font::~Font() {
    for (auto& [size, face] : m_Faces)
        if (face) TTF_CloseFont(face);
}

FontPtr Font::Load(const std::string& path) {
    // One Font per file for the process: faces and glyph metrics are shared.
    static std::map<std::string, FontPtr> loaded;
    // The key is the string as given, so two spellings of one path give two fonts. Failures are
    // not stored; a later call looks at the disk again.
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    std::error_code ec;
    if (!EnsureTtf() || !std::filesystem::exists(path, ec)) {
        Debug::LogError("[Font:Load] no font file at \"" + path + "\"; install the font package or fix the path");
        return nullptr;
    }
    FontPtr font(new Font(path));
    // Opening one size now turns away a file that exists but is no font, before it enters the
    // cache. Face has already logged why.
    if (!font->Face(16)) return nullptr;
    loaded[path] = font;
    return font;
}

FontPtr Font::Default() {
    // The first call settles the answer for the process, nullptr included, so callers must cope
    // with having no font.
    static FontPtr font = [] {
        FontPtr f = FirstFound(kDisplayFonts, std::size(kDisplayFonts));
        if (!f) Debug::LogError("[Font:Default] neither Comfortaa nor DejaVu is installed; run scripts/install-deps");
        return f;
    }();
    return font;
}

FontPtr Font::Fallback() {
    static FontPtr font = FirstFound(kFallbackFonts, std::size(kFallbackFonts));
    return font;
}

// Returns the open face for a size, still owned by this Font. Sizes are clamped to 1..512, so 0
// opens size 1. One failed open marks the whole font broken, which stops repeated attempts and log
// lines.
_TTF_Font* Font::Face(int pixelSize) {
    if (m_Broken) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto it = m_Faces.find(pixelSize);
    if (it != m_Faces.end()) return it->second;
    // SDL2_ttf opens at 72 dpi, where a point is a pixel.
    TTF_Font* face = TTF_OpenFont(m_Path.c_str(), pixelSize);
    if (!face) {
        Debug::LogError("[Font] cannot open \"" + m_Path + "\" (" + TTF_GetError() + "); use another font file");
        m_Broken = true;
        return nullptr;
    }
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(face, 1);
    m_Faces[pixelSize] = face;
    return face;
}

// Without a face, ascent and line skip fall back to the pixel size and descent to 0, so lines keep
// a usable height.
int Font::Ascent(int px) {
    TTF_Font* f = Face(px);
    return f ? TTF_FontAscent(f) : px;
}
int Font::Descent(int px) {
    TTF_Font* f = Face(px);
    return f ? TTF_FontDescent(f) : 0;
}
int Font::LineSkip(int px) {
    TTF_Font* f = Face(px);
    return f ? TTF_FontLineSkip(f) : px;
}

GlyphMetrics Font::Glyph(int px, uint32_t cp) {
    // Size in the high half, code point in the low: size 16 with 'A' (0x41) gives 0x1000000041.
    const uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return it->second;
    GlyphMetrics g;
    if (TTF_Font* f = Face(px)) {
        g.provided = TTF_GlyphIsProvided32(f, cp) != 0;
        // Resets everything on failure, `provided` too, so no half-filled metrics reach the cache.
        if (TTF_GlyphMetrics32(f, cp, &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance) != 0) g = GlyphMetrics{};
    }
    m_Glyphs[key] = g;
    return g;
}

Font& Font::For(int px, uint32_t cp) {
    // ASCII stays with this font without a lookup. A code point that neither font has also stays
    // here.
    if (cp < 0x80 || Glyph(px, cp).provided) return *this;
    Font* fallback = Fallback().get();
    if (fallback && fallback != this && fallback->Glyph(px, cp).provided) return *fallback;
    return *this;
}

int Font::Kerning(int px, uint32_t previous, uint32_t cp) {
    TTF_Font* f = Face(px);
    // A previous code point of 0 means there is no pair to kern.
    if (!f || !previous) return 0;
    return TTF_GetFontKerningSizeGlyphs32(f, previous, cp);
}

bool Font::Rasterize(int px, uint32_t cp, std::vector<uint8_t>& rgba, int& width, int& height) {
    TTF_Font* f = Face(px);
    if (!f) return false;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // RGBA32 means the bytes lie in R, G, B, A order in memory on either endianness, which the
    // alpha-last loop below relies on.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return false;
    width = conv->w;
    height = conv->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(conv);
    for (int y = 0; y < height; ++y) {
        // Surface rows may carry padding (`pitch`), while the output is packed: at width 5, row 2
        // starts at byte 40. Hence one copy per row.
        const auto* src = static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
        std::memcpy(&rgba[static_cast<size_t>(y) * width * 4], src, static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    // Coverage is in alpha; keep the colour white so vertex colours tint it exactly.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    return width > 0 && height > 0;
}

}  // namespace rf
