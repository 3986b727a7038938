#pragma once
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// What one piece of the tower is made of, for the renderer and the physics: the mesh to draw
// and its colour role in the level's scheme ("platform", "danger", ...), and the collider
// shape. Ring sectors use the tower's angle convention (angle a points along (sin a, 0,
// cos a)), in the local XZ plane of the piece, centred on its height.
class PieceShape : public rf::Component {
public:
    // "ringSector", "box" or "sphere".
    std::string meshKind = "ringSector";
    std::string colourRole = "platform";
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float thickness = 1.0f;
    // Box extent, or (radius, radius, radius) for a sphere.
    glm::vec3 size{1.0f};
    // The collider is a trigger volume (pickups, coins), not a solid.
    bool isTrigger = false;
    // Named material properties ("_Texture").
    std::map<std::string, std::string> properties;
};
