/*
 * Keeps RGBA8 pixels on the CPU and makes them from files, memory or simple formulas. Every
 * factory ends in the constructor, which fixes the size and the buffer length that GetPixel and
 * SetPixel index by. Construction and each pixel write take a fresh number from one shared
 * counter, so equal versions mean the same texture with unchanged pixels.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace rf {

namespace {
// Clamps first, so out-of-range colours saturate instead of wrapping; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// Sizes below 1 become 1, and missing bytes are filled with 255, so an empty buffer gives opaque
// white.
Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : m_Width(std::max(width, 1)),
      m_Height(std::max(height, 1)),
      m_Pixels(std::move(rgba)),
      m_Version(s_NextVersion++) {
    // A wrong-sized buffer would make the upload read past its end; pad or cut it.
    m_Pixels.resize(static_cast<size_t>(m_Width) * m_Height * 4, 255);
}

std::shared_ptr<Texture> Texture::LoadMemory(const uint8_t* data, size_t size, const std::string& what) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels whatever the picture holds, which is why the copy below
    // spans w * h * 4 bytes.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        Debug::LogError("[Texture:Load] cannot decode " + what + ": " + stbi_failure_reason() +
                        "; check that it is a PNG file");
        return nullptr;
    }
    std::vector<uint8_t> pixels(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return std::make_shared<Texture>(w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) {
        Debug::LogError("[Texture:Load] cannot read the picture " + path + ": " + stbi_failure_reason() +
                        "; check the path and that it is a PNG file");
        return nullptr;
    }
    std::vector<uint8_t> pixels(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return std::make_shared<Texture>(w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, glm::vec4 color) {
    auto t = std::make_shared<Texture>(width, height, std::vector<uint8_t>{});
    // Loops over the texture's own size, since the constructor may have raised the requested one.
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, color);
    return t;
}

std::shared_ptr<Texture> Texture::SoftDisc(int size, glm::vec4 color) {
    auto t = std::make_shared<Texture>(size, size, std::vector<uint8_t>{});
    // The centre may fall between pixels: size 4 gives c = 1.5 and a radius of 2. The extra 0.5
    // also keeps size 1 from dividing by zero.
    const float c = (t->width() - 1) * 0.5f;
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            const float d = std::hypot(x - c, y - c) / (c + 0.5f);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep on alpha softens both ends of the fade: a = 0.25 gives about 0.16, a =
            // 0.5 stays 0.5.
            t->SetPixel(x, y, {color.r, color.g, color.b, color.a * a * a * (3.0f - 2.0f * a)});
        }
    }
    return t;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return glm::vec4(0.0f);
    const uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    m_Version = s_NextVersion++;
}

}  // namespace rf
