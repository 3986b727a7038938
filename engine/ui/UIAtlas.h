#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace rf {

class Font;

// A place in the atlas: u0, v0 (bottom), u1, v1 (top), as the renderer samples.
using AtlasUV = glm::vec4;

// A glyph's picture in the atlas and where it sits from the pen at the line's top.
struct AtlasGlyph {
    AtlasUV uv{0.0f};
    glm::vec2 size{0.0f};  // pixels
    bool visible = false;
};

// One texture holding the UI's glyphs, a white block for plain colours and copies of
// small sprites, so that a screen of widgets draws with few texture switches. Regions are
// packed in shelves with a one-pixel border copied from the edge (no bleeding when filtered).
// When it runs full it is emptied at the end of the frame and refilled with what the next
// frames show, so a long session of ever new text sizes never leaves text undrawn for good.
class UIAtlas {
public:
    explicit UIAtlas(int size = 2048);

    const TexturePtr& texture() const { return m_Texture; }
    // The middle of the white block (plain colour quads).
    AtlasUV white() const { return m_White; }
    // A copy of a small texture (up to maxSpriteSize on a side); false when it is too big
    // or the atlas is full (draw it from its own texture then).
    bool Sprite(const Texture& texture, AtlasUV& out);
    // A glyph rasterised at `pixelSize`.
    const AtlasGlyph& Glyph(Font& font, int pixelSize, uint32_t codepoint);

    int maxSpriteSize = 512;

private:
    bool Place(int w, int h, const uint8_t* rgba, AtlasUV& out);

    struct SpriteEntry {
        uint64_t version;
        AtlasUV uv;
        bool ok;
    };
    int m_Size;
    TexturePtr m_Texture;
    std::vector<uint8_t> m_Pixels;
    AtlasUV m_White{0.0f};
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfH = 0;
    bool m_WarnedFull = false;
    std::unordered_map<const Texture*, SpriteEntry> m_Sprites;
    std::unordered_map<uint64_t, AtlasGlyph> m_Glyphs;
    bool m_Dirty = false;
    bool m_Full = false;
    uint64_t m_Generation = 0;
    void Reset();

public:
    // Pushes pixels placed since the last call to the texture (bumps its version once).
    // When the atlas ran full this frame it is emptied first (see generation()).
    void Commit();
    // Counts the times the atlas was emptied (uvs handed out before are stale then).
    uint64_t generation() const { return m_Generation; }
};

}  // namespace rf
