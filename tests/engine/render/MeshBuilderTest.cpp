#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/MeshBuilder.h"

using namespace rf;

namespace {

// Every triangle winds towards its vertices' normals, every normal is unit length, and
// every face points away from the solid's centre line (`inside` gives the nearest point
// of that line for a vertex).
void ExpectClosedOutward(const Mesh& m, const std::function<glm::vec3(glm::vec3)>& inside, const std::string& what) {
    for (const Vertex& v : m.vertices()) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << what;
    }
    ASSERT_EQ(m.indices().size() % 3, 0u) << what;
    for (size_t i = 0; i < m.indices().size(); i += 3) {
        const Vertex& a = m.vertices()[m.indices()[i]];
        const Vertex& b = m.vertices()[m.indices()[i + 1]];
        const Vertex& c = m.vertices()[m.indices()[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-7f) continue;  // poles of a sphere
        const glm::vec3 avg = a.normal + b.normal + c.normal;
        ASSERT_GT(glm::dot(n, avg), 0.0f) << what << ": triangle " << i / 3 << " winds against its normals";
        const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        ASSERT_GE(glm::dot(avg, centroid - inside(centroid)), -1e-4f)
            << what << ": triangle " << i / 3 << " faces inwards";
    }
}

glm::vec3 AxisY(glm::vec3 p) {
    return {0.0f, p.y, 0.0f};
}

TEST(MeshBuilderTest, ShapesHaveTheirVertexCountsAndOutwardUnitNormals) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        size_t vertices;
        std::function<glm::vec3(glm::vec3)> inside;
    };
    const Case cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3}), 24, [](glm::vec3) { return glm::vec3(0.0f); }},
        {"sphere", MeshBuilder::Sphere(1.0f, 8, 12), 9 * 13, [](glm::vec3) { return glm::vec3(0.0f); }},
        {"cylinder", MeshBuilder::Cylinder(1.0f, 2.0f, 16), 2 * 17 + 2 * 18, AxisY},
        // 8 rows of n + 1 vertices and two caps of 4; the ring's solid centre is its mid radius.
        {"sector", MeshBuilder::RingSector(1.0f, 2.0f, 30.0f, 90.0f, 0.5f, 10), 8 * 11 + 8,
         [](glm::vec3 p) {
             glm::vec3 flat(p.x, 0.0f, p.z);
             const float r = glm::length(flat);
             // The mid radius at the point's own angle, clamped into the sector's span.
             float a = glm::degrees(std::atan2(p.x, p.z));
             a = glm::clamp(a, 30.0f + 1e-3f, 90.0f - 1e-3f);
             const glm::vec3 d(std::sin(glm::radians(a)), 0.0f, std::cos(glm::radians(a)));
             return r > 0.0f ? d * 1.5f : glm::vec3(0.0f);
         }},
        {"full ring", MeshBuilder::RingSector(1.0f, 2.0f, 0.0f, 360.0f, 0.5f, 24), 8 * 25,
         [](glm::vec3 p) {
             glm::vec3 flat(p.x, 0.0f, p.z);
             return glm::normalize(flat) * 1.5f;
         }},
        {"pie slice", MeshBuilder::RingSector(0.0f, 2.0f, 0.0f, 90.0f, 0.5f, 9), 6 * 10 + 8,
         [](glm::vec3) { return glm::vec3(0.6f, 0.0f, 0.6f); }},  // convex: any inner point will do
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh->vertexCount(), c.vertices) << c.name;
        ExpectClosedOutward(*c.mesh, c.inside, c.name);
    }
    const MeshPtr quad = MeshBuilder::Quad({2, 1});
    EXPECT_EQ(quad->vertexCount(), 4u);
    ExpectClosedOutward(
        *quad, [](glm::vec3 p) { return p + glm::vec3(0, 0, 1); }, "quad");
}

TEST(MeshBuilderTest, SectorEndsLieAtItsAnglesUnderTheSharedConvention) {
    // Angle a is the direction (sin a, 0, cos a); 90 degrees is +X, 180 is -Z.
    const MeshPtr m = MeshBuilder::RingSector(1.0f, 3.0f, 90.0f, 180.0f, 0.4f, 6);
    float minAngle = 1e9f, maxAngle = -1e9f;
    for (const Vertex& v : m->vertices()) {
        float a = glm::degrees(std::atan2(v.position.x, v.position.z));
        if (a < 0.0f) a += 360.0f;
        minAngle = std::min(minAngle, a);
        maxAngle = std::max(maxAngle, a);
        const float r = std::hypot(v.position.x, v.position.z);
        EXPECT_TRUE(std::abs(r - 1.0f) < 1e-4f || std::abs(r - 3.0f) < 1e-4f);
        EXPECT_NEAR(std::abs(v.position.y), 0.2f, 1e-5f);  // thickness centred on the origin
    }
    EXPECT_NEAR(minAngle, 90.0f, 1e-3f);
    EXPECT_NEAR(maxAngle, 180.0f, 1e-3f);
    EXPECT_NEAR(m->boundsMax().x, 3.0f, 1e-4f);
    EXPECT_NEAR(m->boundsMin().z, -3.0f, 1e-4f);
    EXPECT_NEAR(m->boundsMax().z, 0.0f, 1e-4f);
}

TEST(MeshBuilderTest, BadSectorArgumentsAreLoggedAndCorrected) {
    LogCapture log;
    Debug::SetEcho(false);
    const MeshPtr swapped = MeshBuilder::RingSector(1.0f, 2.0f, 90.0f, 30.0f, 0.5f, 4);
    const MeshPtr inverted = MeshBuilder::RingSector(2.0f, 1.0f, 0.0f, 30.0f, 0.5f, 4);
    Debug::SetEcho(true);
    EXPECT_EQ(log.Count("endAngle > startAngle", LogLevel::Error), 1);
    EXPECT_EQ(log.Count("innerRadius < outerRadius", LogLevel::Error), 1);
    EXPECT_EQ(swapped->vertexCount(), 8u * 5 + 8);
    EXPECT_GT(inverted->boundsMax().x, 0.0f);
}

TEST(MeshBuilderTest, AppendMovesPointsAndTurnsNormals) {
    Mesh combined;
    const MeshPtr box = MeshBuilder::Box({1, 1, 1});
    combined.Append(*box, glm::mat4(1.0f));
    // Moved and turned a quarter about +Y: the +X face turns to -Z.
    glm::mat4 t(1.0f);
    t = glm::translate(t, glm::vec3(5, 0, 0));
    t = glm::rotate(t, glm::radians(90.0f), glm::vec3(0, 1, 0));
    combined.Append(*box, t);
    EXPECT_EQ(combined.vertexCount(), 48u);
    EXPECT_EQ(combined.triangleCount(), 24u);
    EXPECT_NEAR(combined.boundsMax().x, 5.5f, 1e-4f);
    const Vertex& moved = combined.vertices()[24];  // the first (+X) face of the second box
    EXPECT_NEAR(moved.normal.z, -1.0f, 1e-4f);
    ExpectClosedOutward(
        combined, [](glm::vec3 p) { return p.x > 2.5f ? glm::vec3(5, 0, 0) : glm::vec3(0.0f); }, "two boxes");
}

}  // namespace
