#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/flow/BaseSceneManager.h"

class PieceShape;
class colorSchemen;
class BackgroundManager;
namespace rf {
class GameObject;
class Scene;
}  // namespace rf

namespace content {

// Main, mid and specular colour of the lit look (for a background: top, bottom and fog).
struct ColourTriple {
    glm::vec4 main{1.0f}, mid{1.0f}, spec{1.0f};
};

// How a fixed colour role (goal, pickups, ...) is drawn.
struct RoleLook {
    ColourTriple colours;
    float alpha = 1.0f;
    bool transparent = false;
    bool unlit = false;
};

// One of the nine schemes, a triple per kind.
struct ColourScheme {
    std::string name;
    ColourTriple ball, platform, column, danger, trail, background, eventBackground;
};

// The colours of assets/colors/schemes.json.
struct ColourData {
    std::vector<ColourScheme> schemes;
    // The ball's streak, shield and fever looks, and the source of random splash colours.
    ColourTriple streak, shield, fever, splash;
    std::map<std::string, RoleLook> roles;
    // The GAME_NEW_BACKGROUNDS variant: levels per background and the backgrounds.
    int backgroundPhaseCount = 5;
    std::vector<std::pair<std::string, ColourTriple>> newBackgrounds;
};

// "#RRGGBB" or "#RRGGBBAA"; anything else is logged and reads as magenta, so it shows.
glm::vec4 ParseHexColour(const std::string& text);
// Parses the colours document; problems are logged and the part skipped.
ColourData ParseColourData(const nlohmann::json& doc);
// Reads assets/colors/schemes.json through the engine's resources.
ColourData LoadColourData();

// The game scene's look: the shared material of each colour role and the meshes of the
// tower's pieces. Layer templates dress their pieces through it while they are built, so
// every layer (built with the scene or later) draws with the scheme's shared materials.
class GameVisuals : public BaseSceneManager<GameVisuals> {
public:
    // Colour role ("platform", "danger", "base", "goal", "boost", ...) → shared material.
    std::map<std::string, rf::MaterialPtr> roleMaterials;
    // The column's authored cross scale (Base resizes the column to 9.9 across).
    float columnScale = 9.9f;

    // The shared material of a role; an unknown role is logged once and drawn as a layer.
    rf::MaterialPtr MaterialFor(const std::string& role);
    // Gives the piece's object a mesh filter and renderer for its shape (pickup volumes get
    // their icon; nothing for an unknown mesh kind).
    void Dress(PieceShape& shape);
    // The mesh drawn for a shape (cached per distinct shape).
    rf::MeshPtr MeshFor(const PieceShape& shape);

private:
    std::map<std::string, rf::MeshPtr> m_Meshes;
    std::map<std::string, bool> m_WarnedRoles;
};

// Dresses `shape`'s object through the scene's GameVisuals, when there is one.
void DressPiece(PieceShape& shape);

// Fills the colour holder's materials and lists from the data, and the visuals' role table
// with the shared materials ("platform" → platformRef, ...).
void SetUpColours(colorSchemen& colors, GameVisuals& visuals, const ColourData& data);

// Builds the backgrounds under `root`: the control background (the scheme's gradient), one
// per new background of the variant, and the bonus round's event background, and fills the
// manager. `colors` gives the scheme materials the backdrops follow.
void SetUpBackgrounds(rf::GameObject& root, BackgroundManager& manager, colorSchemen& colors, const ColourData& data);

// The game scene's look, built before the tower: the colour holder with its materials, the
// visuals' role table and the backgrounds with their manager.
GameVisuals& BuildSceneLook(rf::Scene& scene, const ColourData& data);

// Draws the objects the scene builder made: the ball's shadow (its own object; the ball's
// components are left as they are), the tower's column and record marker, and the camera's
// lens (an rf::Camera on the game camera's object). `ballRadius` and the lens come from
// assets/scenes/game.json.
struct LensSettings {
    float fieldOfView = 34.0f;
    float nearClipPlane = 1.0f;
    float farClipPlane = 400.0f;
};
void DressSceneObjects(GameVisuals& visuals, rf::GameObject& tower, rf::GameObject& ball, rf::GameObject& camera,
                       float ballRadius, const LensSettings& lens);
// Draws the ball: its look children (with a `PieceShape`) when it has them, else a sphere of
// `ballRadius` on the ball itself. Call once the ball's objects exist.
void DressBall(GameVisuals& visuals, rf::GameObject& ball, float ballRadius);

}  // namespace content
