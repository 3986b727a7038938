#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Template.h"

class Base;
namespace rf {
class GameObject;
class Scene;
}  // namespace rf

namespace content {

// One piece of a layer as authored: a ring sector, a box or a sphere, with its tag, colour
// role and collider kind. Boxes and spheres sit at `angle` and `radius` on the ring.
struct PieceDef {
    std::string name;
    std::string mesh = "ringSector";
    std::string tag = "Untagged";
    std::string colour = "platform";
    float from = 0.0f, to = 0.0f;  // ring sectors, degrees
    float angle = 0.0f, radius = 0.0f, y = 0.0f;
    glm::vec3 size{1.0f};
    bool trigger = false;
};

// An item of a layer: its kind, its own look (one piece, or an anchor with a moving piece)
// and the stand-in pieces shown while its kind is locked.
struct ItemDef {
    std::string type;    // GamePlatformItemType name
    std::string anchor;  // "", "puncher", "rotator" or "switch"
    PieceDef piece;
    std::vector<PieceDef> versus;
    float punchWait = 1.0f;
};

// A layer template: ring sectors (the part not covered by gaps or other sectors is solid),
// items, and whether it is a switch layer.
struct LayerDef {
    std::string name;
    std::string view = "platform";  // "platform", "switch" or "none" (pickups)
    bool destructible = true;
    std::string rootTag = "Untagged";
    std::vector<PieceDef> pieces;
    std::vector<ItemDef> items;
};

// The tower's authored content, read from assets/tower/*.json.
struct TowerData {
    float innerRadius = 1.5f, outerRadius = 6.0f, thickness = 1.0f;
    float startY = 0.0f, firstOffset = -15.0f;
    std::map<std::string, LayerDef> layers;
    std::map<std::string, std::vector<std::string>> pools;
    std::map<std::string, std::string> named;  // role ("finish", "boost", ...) → layer name
    std::vector<std::string> switchLayers;
    std::map<std::string, std::vector<int>> counts;
    struct TaskTower {
        std::string task;
        float spacing = 18.0f;
        float angleStep = 45.0f;
        std::vector<std::string> layers;
        std::vector<int> boostAfter;  // layer positions followed by a boost pickup
    };
    std::vector<TaskTower> tasks;
    std::map<std::string, float> input;  // Base's authored input numbers
};

// Parses the three files' JSON; problems are logged and the part skipped.
TowerData ParseTowerData(const nlohmann::json& layers, const nlohmann::json& counts, const nlohmann::json& tasks);
// Reads assets/tower/layers.json, counts.json and tasks.json through the engine's resources.
TowerData LoadTowerData();

// A template that builds the layer (nothing when the layer is unknown).
rf::Template MakeLayerTemplate(const std::shared_ptr<const TowerData>& data, const std::string& name);
// A template for task tower `index`: its layers stacked below the origin.
rf::Template MakeTaskTowerTemplate(const std::shared_ptr<const TowerData>& data, size_t index);

// Fills the tower controller's authored members and places the start layers, the column and
// the marker under `tower`. Call inside the scene build.
void SetUpTower(rf::GameObject& tower, Base& base, const std::shared_ptr<const TowerData>& data);

}  // namespace content
