#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/Debug.h"

namespace rf {

namespace {

glm::vec3 Direction(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

// Appends a strip of quads between two rows of vertices (each row `count` long); each
// quad's two triangles wind so that they face along the rows' normals.
void Strip(std::vector<uint32_t>& idx, uint32_t rowA, uint32_t rowB, int count, bool flip) {
    for (int i = 0; i + 1 < count; ++i) {
        const uint32_t a0 = rowA + i, a1 = rowA + i + 1, b0 = rowB + i, b1 = rowB + i + 1;
        if (!flip) {
            idx.insert(idx.end(), {a0, b0, a1, a1, b0, b1});
        } else {
            idx.insert(idx.end(), {a0, a1, b0, a1, b1, b0});
        }
    }
}

// Adds the quad a-b-c-d (counter-clockwise seen from its front) with one normal.
void Face(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto& v = m.vertices();
    const auto base = static_cast<uint32_t>(v.size());
    v.push_back({a, n, {0, 0}});
    v.push_back({b, n, {1, 0}});
    v.push_back({c, n, {1, 1}});
    v.push_back({d, n, {0, 1}});
    m.indices().insert(m.indices().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Makes every triangle wind towards its vertices' normals, so back-face culling keeps the
// faces the normals say are outside (strips are laid out without minding winding).
void WindTowardsNormals(Mesh& m) {
    auto& idx = m.indices();
    const auto& v = m.vertices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(n, a.normal + b.normal + c.normal) < 0.0f) std::swap(idx[i + 1], idx[i + 2]);
    }
}

}  // namespace

MeshPtr MeshBuilder::RingSector(float innerRadius, float outerRadius, float startAngle, float endAngle, float thickness,
                                int segments) {
    if (innerRadius < 0.0f || outerRadius <= innerRadius) {
        Debug::LogError("[MeshBuilder:RingSector] needs 0 <= innerRadius < outerRadius, got " +
                        std::to_string(innerRadius) + " and " + std::to_string(outerRadius) +
                        "; using an outer radius just past the inner one");
        innerRadius = std::max(innerRadius, 0.0f);
        outerRadius = std::max(outerRadius, innerRadius + 0.01f);
    }
    if (!(endAngle > startAngle)) {
        Debug::LogError("[MeshBuilder:RingSector] needs endAngle > startAngle, got " + std::to_string(startAngle) +
                        " and " + std::to_string(endAngle) + "; swap them");
        std::swap(startAngle, endAngle);
        if (endAngle == startAngle) endAngle = startAngle + 1.0f;
    }
    if (thickness <= 0.0f) {
        Debug::LogError("[MeshBuilder:RingSector] needs a positive thickness; using 0.01");
        thickness = 0.01f;
    }
    const float span = endAngle - startAngle;
    const bool fullTurn = span >= 360.0f - 1e-3f;
    const int n = segments > 0 ? segments : std::max(1, static_cast<int>(std::ceil(span / 6.0f)));
    const int cols = n + 1;
    const float h = thickness * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    auto& v = mesh->vertices();
    auto& idx = mesh->indices();
    v.reserve(static_cast<size_t>(cols) * 8 + 8);

    // Rows: top outer, top inner, bottom outer, bottom inner, outer wall top/bottom, inner
    // wall top/bottom. UV u runs along the angle; v across the ring or up the wall.
    auto row = [&](float radius, float y, glm::vec3 normalKind, float vCoord) {
        const auto first = static_cast<uint32_t>(v.size());
        for (int i = 0; i < cols; ++i) {
            const float t = static_cast<float>(i) / n;
            const glm::vec3 d = Direction(startAngle + span * t);
            glm::vec3 normal = normalKind;
            if (normalKind == glm::vec3(0.0f)) normal = d;    // outer wall
            if (normalKind == glm::vec3(-2.0f)) normal = -d;  // inner wall
            v.push_back({d * radius + glm::vec3(0, y, 0), normal, {t, vCoord}});
        }
        return first;
    };
    const glm::vec3 up(0, 1, 0), down(0, -1, 0), outer(0.0f), inner(-2.0f);
    // With angle growing, the direction turns from +Z towards +X (clockwise seen from +Y).
    // Walking rows in that order, each strip's winding is chosen to face its normal.
    const uint32_t topOut = row(outerRadius, h, up, 1.0f), topIn = row(innerRadius, h, up, 0.0f);
    Strip(idx, topIn, topOut, cols, true);
    const uint32_t botOut = row(outerRadius, -h, down, 1.0f), botIn = row(innerRadius, -h, down, 0.0f);
    Strip(idx, botIn, botOut, cols, false);
    const uint32_t outTop = row(outerRadius, h, outer, 1.0f), outBot = row(outerRadius, -h, outer, 0.0f);
    Strip(idx, outBot, outTop, cols, true);
    if (innerRadius > 0.0f) {
        const uint32_t inTop = row(innerRadius, h, inner, 1.0f), inBot = row(innerRadius, -h, inner, 0.0f);
        Strip(idx, inBot, inTop, cols, false);
    }
    if (!fullTurn) {
        // Caps face away from the sector: the start cap against the angle's growth, the
        // end cap along it (the tangent of growth is (cos a, 0, -sin a)).
        const glm::vec3 ds = Direction(startAngle), de = Direction(endAngle);
        const glm::vec3 ts(std::cos(glm::radians(startAngle)), 0, -std::sin(glm::radians(startAngle)));
        const glm::vec3 te(std::cos(glm::radians(endAngle)), 0, -std::sin(glm::radians(endAngle)));
        const glm::vec3 yh(0, h, 0);
        Face(*mesh, ds * innerRadius - yh, ds * innerRadius + yh, ds * outerRadius + yh, ds * outerRadius - yh, -ts);
        Face(*mesh, de * innerRadius - yh, de * outerRadius - yh, de * outerRadius + yh, de * innerRadius + yh, te);
    }
    WindTowardsNormals(*mesh);
    mesh->MarkChanged();
    return mesh;
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    radius = std::max(radius, 1e-4f);
    const float h = std::max(height, 1e-4f) * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    auto& v = mesh->vertices();
    auto& idx = mesh->indices();
    const int cols = segments + 1;
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < cols; ++i) {
            const float t = static_cast<float>(i) / segments;
            const glm::vec3 d = Direction(360.0f * t);
            v.push_back({d * radius + glm::vec3(0, ring ? h : -h, 0), d, {t, static_cast<float>(ring)}});
        }
    }
    Strip(idx, 0, cols, cols, true);
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? h : -h;
        const glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
        const auto centre = static_cast<uint32_t>(v.size());
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i < cols; ++i) {
            const glm::vec3 d = Direction(360.0f * i / segments);
            v.push_back({d * radius + glm::vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + i, b = centre + 2 + i;
            if (cap)
                idx.insert(idx.end(), {centre, b, a});
            else
                idx.insert(idx.end(), {centre, a, b});
        }
    }
    WindTowardsNormals(*mesh);
    mesh->MarkChanged();
    return mesh;
}

MeshPtr MeshBuilder::Sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    radius = std::max(radius, 1e-4f);
    auto mesh = std::make_shared<Mesh>();
    auto& v = mesh->vertices();
    auto& idx = mesh->indices();
    const int cols = segments + 1;
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * r / rings;  // 0 at the bottom pole
        const float y = -std::cos(phi), s = std::sin(phi);
        for (int i = 0; i < cols; ++i) {
            const float t = static_cast<float>(i) / segments;
            const glm::vec3 d = Direction(360.0f * t);
            const glm::vec3 n(d.x * s, y, d.z * s);
            v.push_back({n * radius, n, {t, static_cast<float>(r) / rings}});
        }
    }
    for (int r = 0; r < rings; ++r)
        Strip(idx, static_cast<uint32_t>(r * cols), static_cast<uint32_t>((r + 1) * cols), cols, true);
    WindTowardsNormals(*mesh);
    mesh->MarkChanged();
    return mesh;
}

MeshPtr MeshBuilder::Box(glm::vec3 size) {
    const glm::vec3 e = glm::max(size, glm::vec3(1e-4f)) * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    auto face = [&](glm::vec3 n, glm::vec3 u, glm::vec3 w) {
        // u x w = n, so a, a+u, a+u+w, a+w is counter-clockwise seen from n.
        const glm::vec3 c = n * e, du = u * e, dw = w * e;
        Face(*mesh, c - du - dw, c + du - dw, c + du + dw, c - du + dw, n);
    };
    face({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    face({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    face({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    face({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    face({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    WindTowardsNormals(*mesh);
    mesh->MarkChanged();
    return mesh;
}

MeshPtr MeshBuilder::Quad(glm::vec2 size) {
    const glm::vec2 e = size * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 n(0, 0, -1);
    auto& v = mesh->vertices();
    v.push_back({{-e.x, -e.y, 0}, n, {0, 0}});
    v.push_back({{e.x, -e.y, 0}, n, {1, 0}});
    v.push_back({{e.x, e.y, 0}, n, {1, 1}});
    v.push_back({{-e.x, e.y, 0}, n, {0, 1}});
    // Seen from -Z, +X is to the left in a right-handed sense; wind so cross(b-a, c-a) = -Z.
    mesh->indices() = {0, 2, 1, 0, 3, 2};
    WindTowardsNormals(*mesh);
    mesh->MarkChanged();
    return mesh;
}

}  // namespace rf
