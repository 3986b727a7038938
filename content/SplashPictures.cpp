#include "content/SplashPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace content {

namespace {

constexpr int kSize = 128;

// A small deterministic generator: the pictures look the same on every run and machine.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

struct Blob {
    float x, y, r;
};

// Coverage of a soft disc at (px, py): 1 inside, fading over about one pixel at the edge.
float Disc(const Blob& b, float px, float py) {
    const float d = std::hypot(px - b.x, py - b.y);
    return std::clamp(b.r - d + 0.5f, 0.0f, 1.0f);
}

rf::TexturePtr Splat(uint32_t seed) {
    Lcg rng{seed * 2654435761u + 17u};
    std::vector<Blob> blobs;
    const float c = kSize * 0.5f;
    // A lumpy core: overlapping discs around the middle.
    for (int i = 0; i < 7; ++i) {
        const float a = rng.Next() * 6.2831853f, d = rng.Next() * kSize * 0.12f;
        blobs.push_back({c + std::cos(a) * d, c + std::sin(a) * d, kSize * (0.16f + rng.Next() * 0.08f)});
    }
    // Arms thrown outwards, thinning towards their ends, and loose droplets beyond them.
    const int arms = 6 + static_cast<int>(rng.Next() * 4.0f);
    for (int i = 0; i < arms; ++i) {
        const float a = (static_cast<float>(i) + rng.Next() * 0.6f) * 6.2831853f / static_cast<float>(arms);
        const float len = kSize * (0.26f + rng.Next() * 0.14f);
        for (int k = 0; k < 6; ++k) {
            const float t = static_cast<float>(k) / 5.0f;
            const float d = kSize * 0.14f + len * t;
            blobs.push_back({c + std::cos(a) * d, c + std::sin(a) * d, kSize * (0.07f - 0.045f * t)});
        }
        if (rng.Next() < 0.7f) {
            const float d = kSize * 0.14f + len + kSize * (0.04f + rng.Next() * 0.05f);
            blobs.push_back({c + std::cos(a) * d, c + std::sin(a) * d, kSize * (0.018f + rng.Next() * 0.015f)});
        }
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4), 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float cover = 0.0f;
            for (const Blob& b : blobs) cover = std::max(cover, Disc(b, x + 0.5f, y + 0.5f));
            rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(cover * 255.0f));
        }
    }
    return std::make_shared<rf::Texture>(kSize, kSize, std::move(rgba));
}

}  // namespace

std::vector<rf::SpritePtr> MakeSplashPictures(int count, float sizeInUnits) {
    std::vector<rf::SpritePtr> out;
    const float pixelsPerUnit = static_cast<float>(kSize) / std::max(sizeInUnits, 1e-6f);
    for (int i = 0; i < count; ++i) {
        out.push_back(rf::Sprite::Create(Splat(static_cast<uint32_t>(i + 1)), "splash" + std::to_string(i), pixelsPerUnit));
    }
    return out;
}

}  // namespace content
