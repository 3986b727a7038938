/*
 * Turns an image's sprite, type and fill settings into quads and triangles for the mesh builder.
 * Populate works out the uv rectangle and the fitted screen rectangle first, then picks one way to
 * draw: a single quad, the nine-slice grid, a straight fill or a radial fan. Sliced and Radial
 * work from that rectangle and uv, so aspect fitting happens before any of them. The builder's
 * clip is the one piece of shared state changed here, and it is put back before Populate returns.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/UIMeshBuilder.h"

namespace rf {

namespace {
constexpr float kPi = 3.14159265358979f;

// The sprite's uv rectangle: u0, v0 (bottom), u1, v1 (top).
glm::vec4 SpriteUV(const Sprite* s) {
    if (!s) return {0.0f, 0.0f, 1.0f, 1.0f};
    // The sprite's rectangle counts y from the top, uv from the bottom, so v is flipped: {0.25, 0,
    // 0.5, 0.25} becomes u 0.25..0.75, v 0.75..1.
    return {s->rect.x, 1.0f - (s->rect.y + s->rect.w), s->rect.x + s->rect.z, 1.0f - s->rect.y};
}

// Where a ray from the centre at `angle` (radians, 0 = right, counter-clockwise) leaves
// the rectangle.
glm::vec2 EdgePoint(const UIRect& r, float angle) {
    const glm::vec2 c = r.center(), h = r.size() * 0.5f;
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // The nearer side wins. For a 200 × 100 rectangle at 45 degrees, the vertical side is 141 away
    // and the horizontal one 71, so the ray leaves at (50, 50) from the centre. A ray parallel to
    // a side gets 1e9, which leaves the choice to the other.
    const float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f;
    const float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}
}  // namespace

void Image::Populate(UIMeshBuilder& b, const UINode& node) {
    const Sprite* s = activeSprite();
    const Texture* tex = s ? s->texture.get() : nullptr;
    glm::vec4 uv = SpriteUV(s);
    UIRect r = node.screen;
    const glm::vec4 c = drawColor();

    if (preserveAspect && s && s->texture && type != Type::Sliced) {
        // Width over height in texture pixels. A 100 × 50 sprite has aspect 2; in a 300 × 100
        // rectangle (ratio 3) the width shrinks to 200 and stays centred.
        const float aspect = (s->rect.z * s->texture->width()) / std::max(s->rect.w * s->texture->height(), 1e-6f);
        glm::vec2 size = r.size();
        if (size.x / std::max(size.y, 1e-6f) > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const glm::vec2 mid = r.center();
        r = {mid - size * 0.5f, mid + size * 0.5f};
    }
    // With a zero border this falls through to the plain quad below.
    if (type == Type::Sliced && s && glm::length(border) > 0.0f) {
        Sliced(b, r, node.scale, uv, c, tex);
        return;
    }
    if (type != Type::Filled) {
        b.Quad(r, uv, c, tex);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        Radial(b, r, uv, c, tex);
        return;
    }
    // Indexes the glm vectors: 0 is x, 1 is y.
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (s && glm::length(border) > 0.0f) {
        // Cut the nine-slice shape at the fill edge with the builder's clip.
        UIRect cut = r;
        // For x from 0 to 200 and an amount of 0.25, origin 0 keeps 0..50 and any other origin
        // keeps 150..200. Clipping leaves the corners at their size, where a narrower nine-slice
        // would move the far border inwards.
        const float len = r.size()[axis];
        if (fillOrigin == 0)
            cut.max[axis] = r.min[axis] + len * amount;
        else
            cut.min[axis] = r.max[axis] - len * amount;
        const UIRect oldClip = b.clip();
        const bool oldClipped = b.clipped();
        // Intersecting with a clip already in force keeps the enclosing mask working. The old
        // state must go back afterwards, or later graphics would be cut too.
        b.SetState(oldClipped ? oldClip.Intersect(cut) : cut, true, b.alpha());
        Sliced(b, r, node.scale, uv, c, tex);
        b.SetState(oldClip, oldClipped, b.alpha());
        return;
    }
    // Picks the matching pair out of (u0, v0, u1, v1).
    const int uvMin = axis == 0 ? 0 : 1, uvMax = axis == 0 ? 2 : 3;
    const float len = r.size()[axis], uvLen = uv[uvMax] - uv[uvMin];
    // Rectangle and uv are cut by the same share, so the picture is uncovered rather than
    // squeezed: u 0.2..0.6 at 0.25 ends at 0.3.
    if (fillOrigin == 0) {
        r.max[axis] = r.min[axis] + len * amount;
        uv[uvMax] = uv[uvMin] + uvLen * amount;
    } else {
        r.min[axis] = r.max[axis] - len * amount;
        uv[uvMin] = uv[uvMax] - uvLen * amount;
    }
    b.Quad(r, uv, c, tex);
}

void Image::Sliced(UIMeshBuilder& b, const UIRect& r, float scale, glm::vec4 uv, glm::vec4 color, const Texture* tex) {
    const Sprite* s = activeSprite();
    const glm::vec2 texSize(s->rect.z * tex->width(), s->rect.w * tex->height());
    // Borders in screen pixels, shrunk together when the rectangle is smaller than both.
    glm::vec4 px = border * (scale / std::max(pixelsPerUnitMultiplier, 1e-3f));
    const glm::vec2 size = r.size();
    // Borders of 20 and 20 in a width of 30 give 0.75, so each becomes 15 and the middle vanishes.
    // Each axis shrinks on its own.
    const float fx = px.x + px.z > size.x ? size.x / (px.x + px.z) : 1.0f;
    const float fy = px.y + px.w > size.y ? size.y / (px.y + px.w) : 1.0f;
    px.x *= fx;
    px.z *= fx;
    px.y *= fy;
    px.w *= fy;
    const float xs[4] = {r.min.x, r.min.x + px.x, r.max.x - px.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + px.y, r.max.y - px.w, r.max.y};
    // Uv per sprite pixel. The uv cuts use the unscaled border, so a shrunk border still shows its
    // whole strip of the sprite.
    const glm::vec2 uvPer((uv.z - uv.x) / texSize.x, (uv.w - uv.y) / texSize.y);
    const float us[4] = {uv.x, uv.x + border.x * uvPer.x, uv.z - border.z * uvPer.x, uv.z};
    const float vs[4] = {uv.y, uv.y + border.y * uvPer.y, uv.w - border.w * uvPer.y, uv.w};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Drops cells with no area, such as a side with no border or a middle used up by the
            // borders.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            b.Quad({{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, {us[x], vs[y], us[x + 1], vs[y + 1]}, color, tex);
        }
}

void Image::Radial(UIMeshBuilder& b, const UIRect& r, glm::vec4 uv, glm::vec4 color, const Texture* tex) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Origins: bottom, right, top, left, as angles from the centre.
    const float startAngles[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill walks them downwards.
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2.0f * kPi;
    // Break the sweep at every corner so each triangle's outer edge lies on one side.
    std::vector<float> angles{0.0f};
    const glm::vec2 h = r.size() * 0.5f;
    const float ca = std::atan2(h.y, h.x);
    // Counter-clockwise from the top right corner; 45, 135, 225 and 315 degrees for a square.
    const float corners[4] = {ca, kPi - ca, kPi + ca, 2 * kPi - ca};
    for (int turn = 0; turn < 2; ++turn)
        for (float corner : corners) {
            // The corner's distance from the start along the fill direction; adding 4π keeps
            // fmod's input positive. A square filled clockwise from the bottom to 0.5 sweeps 180
            // degrees and passes corners at 45 and 135, which makes three triangles.
            float rel = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi) + static_cast<float>(turn) * 2 * kPi;
            // The margins leave out corners that coincide with either end, which would add
            // slivers.
            if (rel > 1e-4f && rel < sweep - 1e-4f) angles.push_back(rel);
        }
    angles.push_back(sweep);
    // Corners were added in their own order, but the loop below joins neighbours, so they must
    // ascend.
    std::sort(angles.begin(), angles.end());
    const glm::vec2 c = r.center();
    // Uv follows the position in the full rectangle, so the picture stays still while the fill
    // grows.
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 t = (p - r.min) / glm::max(r.size(), glm::vec2(1e-6f));
        return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 p0 = EdgePoint(r, start + dir * angles[i]);
        const glm::vec2 p1 = EdgePoint(r, start + dir * angles[i + 1]);
        // Counter-clockwise winding either way (culling is off for the UI, but keep it tidy).
        std::vector<glm::vec2> pts = dir > 0 ? std::vector<glm::vec2>{c, p0, p1} : std::vector<glm::vec2>{c, p1, p0};
        std::vector<glm::vec2> uvs{uvAt(pts[0]), uvAt(pts[1]), uvAt(pts[2])};
        b.Polygon(pts, uvs, color, tex);
    }
}

}  // namespace rf
