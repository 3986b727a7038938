#pragma once
#include "engine/render/Mesh.h"

namespace rf {

// Meshes built in code, with normals and UVs, centred on the local origin.
//
// Angles follow the convention shared with physics: the ring lies in the local XZ plane
// around +Y, and angle a (degrees) is the direction (sin a, 0, cos a), where a yaw of a
// degrees takes +Z.
class MeshBuilder {
public:
    // A sector of a flat ring from startAngle to endAngle (degrees, endAngle > startAngle),
    // extruded to `thickness` along Y centred on the origin. A full turn (360 or more) has
    // no end caps; innerRadius 0 gives a pie slice with no inner wall. `segments` 0 picks
    // about one segment per 6 degrees. Bad arguments are logged and corrected.
    static MeshPtr RingSector(float innerRadius, float outerRadius, float startAngle, float endAngle, float thickness,
                              int segments = 0);
    // An upright cylinder of `height` along Y, with caps.
    static MeshPtr Cylinder(float radius, float height, int segments = 32);
    static MeshPtr Sphere(float radius, int rings = 16, int segments = 32);
    static MeshPtr Box(glm::vec3 size);
    // A quad in the XY plane facing -Z (towards a camera that looks along +Z), UV (0,0)
    // at its bottom-left.
    static MeshPtr Quad(glm::vec2 size = {1.0f, 1.0f});
};

}  // namespace rf
