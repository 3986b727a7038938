#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rf {

// An RGBA8 picture in memory (rows from the top). The renderer uploads it on first use;
// share it through TexturePtr. Changing pixels bumps `version`, so the upload is redone.
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);

    // Decodes a PNG (or any picture stb_image reads); nullptr with a log line on failure.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // Decodes a picture held in memory; nullptr with a log line on failure.
    static std::shared_ptr<Texture> LoadMemory(const uint8_t* data, size_t size, const std::string& what);
    // A texture of one colour.
    static std::shared_ptr<Texture> Solid(int width, int height, glm::vec4 color);
    // A round spot fading from `color` in the middle to transparent at the edge (particles).
    static std::shared_ptr<Texture> SoftDisc(int size, glm::vec4 color);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    // The pixel at (x, y) counted from the top-left, as 0..1 colour.
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::vec4 color);
    uint64_t version() const { return m_Version; }

private:
    int m_Width, m_Height;
    std::vector<uint8_t> m_Pixels;
    uint64_t m_Version;
    // Unique across textures, like Mesh versions.
    static inline uint64_t s_NextVersion = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace rf
