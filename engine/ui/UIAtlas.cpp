/*
 * Packs glyphs and small sprites into one pixel buffer in memory. Sprite and Glyph look in their
 * maps first and call Place on a miss, which fills shelves from left to right and marks the buffer
 * dirty. Commit then copies all new pixels to the texture at once. If Place ran out of room,
 * Commit first calls Reset, which empties the maps and makes earlier uvs stale.
 */
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/ui/Font.h"

namespace rf {

UIAtlas::UIAtlas(int size) : m_Size(size), m_Pixels(static_cast<size_t>(size) * size * 4, 0) {
    Reset();
    m_Texture = std::make_shared<Texture>(size, size, m_Pixels);
    m_Dirty = false;
}

void UIAtlas::Reset() {
    std::fill(m_Pixels.begin(), m_Pixels.end(), uint8_t{0});
    m_ShelfX = m_ShelfY = m_ShelfH = 0;
    m_Sprites.clear();
    m_Glyphs.clear();
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    AtlasUV block;
    Place(8, 8, white.data(), block);
    const glm::vec2 mid((block.x + block.z) * 0.5f, (block.y + block.w) * 0.5f);
    // A rectangle of zero size: any uv mapped into it samples the same point, away from the
    // block's edges.
    m_White = {mid.x, mid.y, mid.x, mid.y};
    m_Full = false;
    ++m_Generation;
}

bool UIAtlas::Place(int w, int h, const uint8_t* rgba, AtlasUV& out) {
    const int pw = w + 2, ph = h + 2;
    // Too big even for an empty atlas, so m_Full stays unset and no pointless Reset follows.
    if (pw > m_Size || ph > m_Size) return false;
    if (m_ShelfX + pw > m_Size) {
        m_ShelfX = 0;
        m_ShelfY += m_ShelfH;
        m_ShelfH = 0;
    }
    if (m_ShelfY + ph > m_Size) {
        if (!m_WarnedFull)
            Debug::LogWarning(
                "[UIAtlas] the UI atlas is full; it starts afresh next frame with only what is on screen. "
                "Animate text scale less, or use fewer text sizes, if this repeats");
        m_WarnedFull = true;
        m_Full = true;
        return false;
    }
    const int x0 = m_ShelfX + 1, y0 = m_ShelfY + 1;
    for (int y = -1; y <= h; ++y) {
        const int sy = std::clamp(y, 0, h - 1);
        for (int x = -1; x <= w; ++x) {
            const int sx = std::clamp(x, 0, w - 1);
            std::memcpy(&m_Pixels[(static_cast<size_t>(y0 + y) * m_Size + (x0 + x)) * 4],
                        &rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    }
    m_ShelfX += pw;
    m_ShelfH = std::max(m_ShelfH, ph);
    const float s = static_cast<float>(m_Size);
    // Rows run downward but v runs upward: the first 8 by 8 block in a 2048 atlas spans v from 1 -
    // 9/2048 to 1 - 1/2048.
    out = {x0 / s, 1.0f - (y0 + h) / s, (x0 + w) / s, 1.0f - y0 / s};
    m_Dirty = true;
    return true;
}

bool UIAtlas::Sprite(const Texture& texture, AtlasUV& out) {
    auto it = m_Sprites.find(&texture);
    if (it != m_Sprites.end() && it->second.version == texture.version()) {
        out = it->second.uv;
        return it->second.ok;
    }
    SpriteEntry e{texture.version(), {}, false};
    if (texture.width() <= maxSpriteSize && texture.height() <= maxSpriteSize)
        e.ok = Place(texture.width(), texture.height(), texture.pixels().data(), e.uv);
    // Failures are stored too, so a texture that did not fit is not tried again until its version
    // changes or Reset clears the map.
    m_Sprites[&texture] = e;
    out = e.uv;
    return e.ok;
}

const AtlasGlyph& UIAtlas::Glyph(Font& font, int px, uint32_t cp) {
    // Code points from DecodeUtf8 use at most 21 bits, so they stay clear of the size, which
    // starts at bit 22.
    const uint64_t key = (static_cast<uint64_t>(font.id()) << 44) | (static_cast<uint64_t>(px) << 22) | cp;
    auto it = m_Glyphs.find(key);
    if (it != m_Glyphs.end()) return it->second;
    AtlasGlyph g;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (font.Rasterize(px, cp, rgba, w, h)) {
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.visible = Place(w, h, rgba.data(), g.uv);
    }
    return m_Glyphs[key] = g;
}

void UIAtlas::Commit() {
    // Full: start afresh; the next frame places again only what it shows.
    if (m_Full) Reset();
    // Reset places the white block and so sets m_Dirty, which lets an emptied atlas go on to the
    // copy below.
    if (!m_Dirty) return;
    // Replacing the texture's pixels bumps its version, so the renderer uploads it again.
    *m_Texture = Texture(m_Size, m_Size, m_Pixels);
    m_Dirty = false;
}

}  // namespace rf
