/*
 * Turns the tower's JSON data into layer templates and hands them to a Base. LoadTowerData parses
 * three files into one TowerData, whose layers are plain piece and item records, with uncovered
 * parts of the ring filled by solid sectors. MakeLayerTemplate and MakeTaskTowerTemplate wrap
 * those records in closures, so a layer's objects appear when its template is instantiated and
 * BuildLayer and BuildPiece run. The closures share ownership of the TowerData, so it must live in
 * a shared_ptr and stay unchanged. SetUpTower fills the Base and creates the objects that exist
 * from the start.
 */
#include "content/TowerContent.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/GameVisuals.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RingSectorCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "game/tower/Base.h"
#include "game/tower/GamePlatformItemView.h"
#include "game/tower/GamePlatformView.h"
#include "game/tower/PieceShape.h"
#include "game/tower/PuncherAnchor.h"
#include "game/tower/RotatorAnchor.h"
#include "game/tower/SwitchLayerTrigger.h"
#include "game/tower/SwitchPlatformView.h"

namespace content {

namespace {

using nlohmann::json;

// What each sector kind of the data becomes: its tag and colour role.
struct SectorKind {
    const char* kind;
    const char* tag;
    const char* colour;
};
// A gap has no row because it makes no piece; ReadLayer accepts it separately. A kind added here
// is accepted at once, but the error text in ReadLayer lists the names by hand.
constexpr SectorKind kSectorKinds[] = {
    {"solid", "Untagged", "platform"}, {"danger", "Fail", "danger"},   {"breakable", "Breakable", "breakable"},
    {"sticky", "sticky", "sticky"},    {"switch", "switch", "switch"}, {"goal", "Finish", "goal"},
};

// Matches the exact, case-sensitive name. The result points into the constant table, so it stays
// valid; null means an unknown kind.
const SectorKind* FindKind(const std::string& kind) {
    for (const SectorKind& k : kSectorKinds) {
        if (kind == k.kind) return &k;
    }
    return nullptr;
}

// Anything but an array of exactly three elements, such as a missing member or [1, 2], gives the
// default.
glm::vec3 ReadVec3(const json& j, glm::vec3 def) {
    if (!j.is_array() || j.size() != 3) return def;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Serves sectors, items and versus pieces alike. An absent member takes its default, while a
// present one of the wrong type makes value() throw.
PieceDef ReadPiece(const json& j, const TowerData& d, const std::string& fallbackName) {
    PieceDef p;
    p.name = j.value("name", fallbackName);
    p.mesh = j.value("mesh", std::string("ringSector"));
    // The kind sets tag and colour first, and explicit members then override them: kind danger
    // with colour goal keeps the tag Fail but takes the goal role. An unknown kind keeps
    // PieceDef's own defaults.
    if (const SectorKind* k = FindKind(j.value("kind", std::string("solid")))) {
        p.tag = k->tag;
        p.colour = k->colour;
    }
    p.tag = j.value("tag", p.tag);
    p.colour = j.value("colour", p.colour);
    p.from = j.value("from", 0.0f);
    p.to = j.value("to", 0.0f);
    p.angle = j.value("angle", 0.0f);
    // Defaults to the middle of the ring's width: radii 1 and 3 give 2.
    p.radius = j.value("radius", (d.innerRadius + d.outerRadius) * 0.5f);
    p.y = j.value("y", 0.0f);
    p.size = ReadVec3(j.value("size", json()), glm::vec3(1.0f));
    p.trigger = j.value("trigger", false);
    return p;
}

// Solid sectors for the part of the ring no listed sector covers, at most 90° each, so a
// piece's bounds stay tight for the broad phase and pieces break off in small parts.
void FillSolid(LayerDef& layer, std::vector<std::pair<float, float>> covered, const TowerData& d) {
    // The covered ranges brought into 0 to 360, so that one sorted sweep can find the holes.
    std::vector<std::pair<float, float>> spans;
    for (auto [a0, b] : covered) {
        // The second fmod is for negative angles: -30 becomes 330. A sector from -30 to 30 thus
        // has start 330 and width 60, passes 360, and is split into 330 to 360 and 0 to 30.
        const float a = std::fmod(std::fmod(a0, 360.0f) + 360.0f, 360.0f);
        // Widths come from the authored ends, so a sector may run past 360 (wrap).
        const float width = std::clamp(b - a0, 0.0f, 360.0f);
        if (a + width > 360.0f) {
            spans.push_back({a, 360.0f});
            spans.push_back({0.0f, a + width - 360.0f});
        } else {
            spans.push_back({a, a + width});
        }
    }
    std::sort(spans.begin(), spans.end());
    float cursor = 0.0f;
    int n = 0;
    auto emit = [&](float from, float to) {
        // The 0.01 tolerance skips slivers that float rounding may leave between adjoining
        // sectors. A hole from 120 to 360 becomes 120 to 210, 210 to 300 and 300 to 360.
        for (float s = from; s < to - 0.01f; s += 90.0f) {
            PieceDef p;
            p.name = "Solid" + std::to_string(n++);
            p.from = s;
            p.to = std::min(s + 90.0f, to);
            p.radius = (d.innerRadius + d.outerRadius) * 0.5f;
            layer.pieces.push_back(p);
        }
    };
    for (const auto& [a, b] : spans) {
        if (a > cursor) emit(cursor, a);
        // Spans may overlap or nest, so the cursor must not move back: after 0 to 180, a span of
        // 30 to 60 would otherwise reopen 60 to 180 and put solid pieces over a listed sector.
        cursor = std::max(cursor, b);
    }
    // The part after the last span. With nothing covered this is the whole ring, made of four 90°
    // sectors.
    if (cursor < 360.0f) emit(cursor, 360.0f);
}

// Resolves one layer definition into records without creating objects. The ring's radii must
// already be in `d`, as default piece radii derive from them, and the fill comes last because
// sectors and items both add to `covered`.
LayerDef ReadLayer(const std::string& name, const json& j, const TowerData& d) {
    LayerDef layer;
    layer.name = name;
    layer.view = j.value("view", std::string("platform"));
    layer.destructible = j.value("destructible", true);
    layer.rootTag = j.value("tag", std::string("Untagged"));
    std::vector<std::pair<float, float>> covered;
    int n = 0;
    for (const json& s : j.value("sectors", json::array())) {
        const std::string kind = s.value("kind", std::string("solid"));
        if (kind != "gap" && !FindKind(kind)) {
            // Left to the solid fill, so a typo never opens a hole in the ring.
            rf::Debug::LogError("[TowerContent] layer " + name + ": unknown sector kind \"" + kind +
                                "\"; use solid, gap, danger, breakable, sticky, switch or goal");
            continue;
        }
        // A gap counts as covered although it makes no piece; that is what keeps the solid fill
        // out of it.
        covered.push_back({s.value("from", 0.0f), s.value("to", 0.0f)});
        if (kind == "gap") continue;
        // The counter runs across kinds and skips gaps, so danger, gap, sticky are named danger0
        // and sticky1.
        layer.pieces.push_back(ReadPiece(s, d, kind + std::to_string(n++)));
    }
    for (const json& i : j.value("items", json::array())) {
        ItemDef item;
        item.type = i.value("type", std::string("Breakable"));
        if (!ParseGamePlatformItemType(item.type)) {
            rf::Debug::LogError("[TowerContent] layer " + name + ": unknown item type \"" + item.type + "\"");
            continue;
        }
        item.anchor = i.value("anchor", std::string());
        item.punchWait = i.value("punchWait", 1.0f);
        item.piece = ReadPiece(i, d, "Item" + item.type);
        // An item that is itself an unanchored ring sector replaces that part of the floor. Other
        // items, and versus pieces, leave the fill as it is.
        if (item.piece.mesh == "ringSector" && item.anchor.empty()) covered.push_back({item.piece.from, item.piece.to});
        int v = 0;
        for (const json& vs : i.value("versus", json::array())) item.versus.push_back(ReadPiece(vs, d, "Versus" + std::to_string(v++)));
        layer.items.push_back(std::move(item));
    }
    // With fill set to false the layer consists of its listed pieces and items alone.
    if (j.value("fill", true)) FillSolid(layer, covered, d);
    return layer;
}

// Creates one child of `parent` from a record, giving PieceShape and the collider the same
// dimensions. DressPiece comes last because it works from the filled PieceShape.
rf::GameObject* BuildPiece(rf::GameObject& parent, const PieceDef& p, const TowerData& d) {
    rf::GameObject* go = rf::GameObject::Create(p.name, &parent.transform());
    go->SetTag(p.tag);
    PieceShape* shape = go->AddComponent<PieceShape>();
    shape->meshKind = p.mesh;
    shape->colourRole = p.colour;
    shape->innerRadius = d.innerRadius;
    shape->outerRadius = d.outerRadius;
    shape->thickness = d.thickness;
    shape->startAngle = p.from;
    shape->endAngle = p.to;
    shape->size = p.size;
    shape->isTrigger = p.trigger;
    // The collider has the shape that is drawn.
    rf::Collider* collider = nullptr;
    if (p.mesh == "ringSector") {
        auto* c = go->AddComponent<rf::RingSectorCollider>();
        c->innerRadius = d.innerRadius;
        c->outerRadius = d.outerRadius;
        c->startAngle = p.from;
        c->endAngle = p.to;
        c->thickness = d.thickness;
        collider = c;
    } else if (p.mesh == "box") {
        auto* c = go->AddComponent<rf::BoxCollider>();
        c->size = p.size;
        collider = c;
    } else if (p.mesh == "sphere") {
        auto* c = go->AddComponent<rf::SphereCollider>();
        // The x size is the sphere's diameter, so a size of 1 gives a radius of 0.5; y and z play
        // no part in the collider.
        c->radius = p.size.x * 0.5f;
        collider = c;
    }
    // Still null for a mesh kind other than the three above; such a piece gets no collider.
    if (collider) collider->isTrigger = p.trigger;
    if (p.mesh != "ringSector") {
        const float a = glm::radians(p.angle);
        // Angles start at +Z and turn towards +X: angle 90 with radius 2 gives x = 2, z = 0. A
        // ring sector is already placed by its start and end angles around the layer's centre, so
        // it takes just the height and ignores angle and radius.
        go->transform().SetLocalPosition({std::sin(a) * p.radius, p.y, std::cos(a) * p.radius});
        go->transform().SetLocalEulerAngles({0.0f, p.angle, 0.0f});
    } else {
        go->transform().SetLocalPosition({0.0f, p.y, 0.0f});
    }
    // Its mesh and the scheme's shared material of its colour role.
    DressPiece(*shape);
    return go;
}

// The body of a layer template: fills an existing root with the view, the pieces and then the
// items. The view comes first because items register with it and switch triggers point to it.
void BuildLayer(rf::GameObject& root, const LayerDef& layer, const TowerData& d) {
    root.SetTag(layer.rootTag);
    GamePlatformView* view = nullptr;
    if (layer.view == "switch") {
        view = root.AddComponent<SwitchPlatformView>();
    } else if (layer.view != "none") {
        // Any name other than switch and none ends up here. With none the view stays null, which
        // is why later uses check it.
        view = root.AddComponent<GamePlatformView>();
    }
    if (view) view->IsDestructible = layer.destructible;
    for (const PieceDef& p : layer.pieces) BuildPiece(root, p, d);
    for (const ItemDef& item : layer.items) {
        rf::GameObject* holder = &root;
        if (item.anchor == "puncher" || item.anchor == "rotator") {
            // The anchor object takes over the item's place on the ring, and the item becomes its
            // child.
            holder = rf::GameObject::Create(item.anchor == "puncher" ? "PuncherAnchor" : "RotatorAnchor", &root.transform());
            const float a = glm::radians(item.piece.angle);
            holder->transform().SetLocalPosition(
                {std::sin(a) * item.piece.radius, item.piece.y, std::cos(a) * item.piece.radius});
            holder->transform().SetLocalEulerAngles({0.0f, item.piece.angle, 0.0f});
        }
        PieceDef own = item.piece;
        if (holder != &root) {
            // The holder already carries this offset, so leaving it in the item would apply it
            // twice: radius 2 would put the item 4 from the axis.
            own.angle = 0.0f;
            own.radius = 0.0f;
            own.y = 0.0f;
        }
        rf::GameObject* go = BuildPiece(*holder, own, d);
        auto* itemView = go->AddComponent<GamePlatformItemView>();
        // Dereferencing relies on ReadLayer having dropped items whose type does not parse.
        itemView->Type = *ParseGamePlatformItemType(item.type);
        // Versus pieces hang from the layer's root, not from the holder, so moving or turning an
        // anchor does not carry them along.
        for (const PieceDef& v : item.versus) itemView->Versus.emplace_back(BuildPiece(root, v, d));
        if (view) view->platformItems.emplace_back(itemView);
        if (item.anchor == "puncher") {
            auto* puncher = holder->AddComponent<PuncherAnchor>();
            puncher->Glove = go;
            // Finds the collider BuildPiece has just added, so the item must be built before its
            // puncher is wired.
            puncher->Collider = go->GetComponent<rf::Collider>();
            puncher->PunchWait = item.punchWait;
        } else if (item.anchor == "rotator") {
            holder->AddComponent<RotatorAnchor>();
        } else if (item.anchor == "switch") {
            auto* trigger = go->AddComponent<SwitchLayerTrigger>();
            trigger->Button = go;
            // Null unless the layer's view is switch.
            trigger->Platform = dynamic_cast<SwitchPlatformView*>(view);
        }
    }
}

// Reports a missing or malformed file and returns an empty object, so callers can use value() and
// get their defaults.
json ParseFile(const std::string& path) {
    const auto text = rf::Resources::Current().LoadText(path);
    if (!text) {
        rf::Debug::LogError("[TowerContent] assets/" + path + " is missing; the tower is built without it");
        return json::object();
    }
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        rf::Debug::LogError("[TowerContent] assets/" + path + " is not a JSON object; fix its syntax");
        return json::object();
    }
    return j;
}

// Keeps the order and any repeats of the pool's list. An unlisted pool gives an empty result
// without a log, while an unknown layer name is logged by MakeLayerTemplate and skipped.
std::vector<rf::Template> Templates(const std::shared_ptr<const TowerData>& data, const std::string& pool) {
    std::vector<rf::Template> out;
    auto it = data->pools.find(pool);
    if (it == data->pools.end()) return out;
    for (const std::string& name : it->second) {
        if (rf::Template t = MakeLayerTemplate(data, name)) out.push_back(std::move(t));
    }
    return out;
}

// Goes from role to layer name to template. Either lookup can fail; both log and give an empty
// template, which tests false.
rf::Template Named(const std::shared_ptr<const TowerData>& data, const std::string& role) {
    auto it = data->named.find(role);
    if (it == data->named.end()) {
        rf::Debug::LogError("[TowerContent] no layer named for \"" + role + "\" in assets/tower/layers.json");
        return {};
    }
    return MakeLayerTemplate(data, it->second);
}

// Instantiates a layer ahead of its use and hides it. An empty template gives null, so the
// caller's field may be null.
rf::GameObject* PlaceInactive(const rf::Template& t, rf::GameObject& tower, float y) {
    if (!t) return nullptr;
    rf::GameObject* go = rf::Instantiate(t, &tower.transform());
    go->transform().SetLocalPosition({0.0f, y, 0.0f});
    go->SetActive(false);
    return go;
}

}  // namespace

TowerData ParseTowerData(const json& layers, const json& counts, const json& tasks) {
    TowerData d;
    // The ring is read before the templates because ReadLayer uses its radii for default positions
    // and solid fill.
    const json ring = layers.value("ring", json::object());
    d.innerRadius = ring.value("innerRadius", d.innerRadius);
    d.outerRadius = ring.value("outerRadius", d.outerRadius);
    d.thickness = ring.value("thickness", d.thickness);
    d.startY = layers.value("startY", d.startY);
    d.firstOffset = layers.value("firstOffset", d.firstOffset);
    // items() views its json, so each looked-up member is held for the loop.
    const json templates = layers.value("templates", json::object());
    const json pools = layers.value("pools", json::object());
    const json named = layers.value("named", json::object());
    const json input = layers.value("input", json::object());
    for (const auto& [name, def] : templates.items()) {
        d.layers[name] = ReadLayer(name, def, d);
    }
    for (const auto& [pool, names] : pools.items()) {
        for (const json& n : names) d.pools[pool].push_back(n.get<std::string>());
    }
    for (const auto& [role, name] : named.items()) d.named[role] = name.get<std::string>();
    for (const json& n : layers.value("switchLayers", json::array())) d.switchLayers.push_back(n.get<std::string>());
    for (const auto& [k, v] : input.items()) d.input[k] = v.get<float>();
    for (const char* table : {"beginCount", "easyCount", "midCount", "hardCount"}) {
        std::vector<int> values = counts.value(table, std::vector<int>{});
        // A short table is reported but stored as it is, so its length is not guaranteed to reach
        // 91.
        if (values.size() < 91) {
            rf::Debug::LogError(std::string("[TowerContent] ") + table + " in assets/tower/counts.json has " +
                            std::to_string(values.size()) + " entries; it needs 91 (level indexes 0 to 90)");
        }
        d.counts[table] = std::move(values);
    }
    for (const json& t : tasks.value("towers", json::array())) {
        TowerData::TaskTower tower;
        tower.task = t.value("task", std::string("TASK_NONE"));
        tower.spacing = t.value("spacing", 18.0f);
        tower.angleStep = t.value("angleStep", 45.0f);
        tower.layers = t.value("layers", std::vector<std::string>{});
        tower.boostAfter = t.value("boostAfter", std::vector<int>{});
        d.tasks.push_back(std::move(tower));
    }
    return d;
}

TowerData LoadTowerData() {
    // Each file fails on its own: without counts.json the layers and tasks still load, and the
    // four count tables are empty.
    return ParseTowerData(ParseFile("tower/layers.json"), ParseFile("tower/counts.json"), ParseFile("tower/tasks.json"));
}

// Looks the name up now but builds nothing until the template is instantiated, so an unknown name
// is reported here rather than during play.
rf::Template MakeLayerTemplate(const std::shared_ptr<const TowerData>& data, const std::string& name) {
    auto it = data->layers.find(name);
    if (it == data->layers.end()) {
        rf::Debug::LogError("[TowerContent] unknown layer \"" + name + "\"; define it under \"templates\" in assets/tower/layers.json");
        return {};
    }
    const LayerDef* layer = &it->second;
    // `layer` points into the TowerData; capturing `data` as well keeps it alive for as long as
    // any copy of the template exists.
    return rf::Template{name, [data, layer](rf::GameObject& root) { BuildLayer(root, *layer, *data); }};
}

// An index past the end gives an empty template. Otherwise the closure stacks the task's layers
// downwards under its root, holding `data` so that `tower` stays valid.
rf::Template MakeTaskTowerTemplate(const std::shared_ptr<const TowerData>& data, size_t index) {
    if (index >= data->tasks.size()) return {};
    const TowerData::TaskTower* tower = &data->tasks[index];
    return rf::Template{"Task" + std::to_string(index) + "_" + tower->task, [data, tower](rf::GameObject& root) {
                            const rf::Template boost = Named(data, "boost");
                            float y = data->firstOffset;
                            float angle = 0.0f;
                            for (size_t i = 0; i < tower->layers.size(); ++i) {
                                const rf::Template t = MakeLayerTemplate(data, tower->layers[i]);
                                // A skipped layer leaves no vertical hole, as y and angle stay
                                // put, but i still advances, so boostAfter keeps counting
                                // positions in the authored list.
                                if (!t) continue;
                                rf::GameObject* layer = rf::Instantiate(t, &root.transform());
                                layer->transform().SetLocalPosition({0.0f, y, 0.0f});
                                layer->transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
                                const bool withBoost = std::find(tower->boostAfter.begin(), tower->boostAfter.end(),
                                                                 static_cast<int>(i)) != tower->boostAfter.end();
                                if (withBoost && boost) {
                                    rf::GameObject* pickup = rf::Instantiate(boost, &root.transform());
                                    // y is still this layer's height, so the pickup sits 5 above
                                    // the next one: at y = 0 with spacing 18 it is at -13 and the
                                    // next layer at -18.
                                    pickup->transform().SetLocalPosition({0.0f, y - tower->spacing + 5.0f, 0.0f});
                                }
                                y -= tower->spacing;
                                // Turns forward a full step after even entries and back half a
                                // step after odd ones: a step of 45 gives angles 0, 45, 22.5,
                                // 67.5, 45.
                                angle += tower->angleStep * ((i % 2 == 0) ? 1.0f : -0.5f);
                            }
                        }};
}

// Call it once for a Base: switchTypePlatforms and levelTowers are appended to, so a second call
// would double them, and the helper objects would be created again.
void SetUpTower(rf::GameObject& tower, Base& base, const std::shared_ptr<const TowerData>& data) {
    base.currentYOffset = data->firstOffset;
    auto input = [&](const char* key, float& field) {
        // A key absent from the data leaves the Base's own value in place.
        if (auto it = data->input.find(key); it != data->input.end()) field = it->second;
    };
    input("minSwipeDistX", base.minSwipeDistX);
    input("minSwipeDistY", base.minSwipeDistY);
    input("rotateSpeed", base.rotateSpeed);
    input("maxRotSpeed", base.maxRotSpeed);

    if (rf::Template start = Named(data, "start")) {
        rf::GameObject* layer = rf::Instantiate(start, &tower.transform());
        layer->transform().SetLocalPosition({0.0f, data->startY, 0.0f});
        // Replaces the list, so the start layer is its first entry. Without a start template the
        // list is left alone.
        base.platforms = {rf::Ref<rf::GameObject>(layer)};
    }
    base.begin = Templates(data, "begin");
    base.easy = Templates(data, "easy");
    base.mid = Templates(data, "mid");
    base.hard = Templates(data, "hard");
    base.beginAddnew = Templates(data, "beginAddnew");
    base.easyAddnew = Templates(data, "easyAddnew");
    base.midAddnew = Templates(data, "midAddnew");
    base.hardAddnew = Templates(data, "hardAddnew");
    base.easyAddFl = Templates(data, "easyAddFl");
    base.midAddFl = Templates(data, "midAddFl");
    base.hardAddFl = Templates(data, "hardAddFl");
    for (const std::string& name : data->switchLayers) {
        if (rf::Template t = MakeLayerTemplate(data, name)) base.switchTypePlatforms.push_back(std::move(t));
    }
    auto count = [&](const char* table) {
        auto it = data->counts.find(table);
        // A missing table becomes an empty vector.
        return it == data->counts.end() ? std::vector<int>{} : it->second;
    };
    base.beginCount = count("beginCount");
    base.easyCount = count("easyCount");
    base.midCount = count("midCount");
    base.hardCount = count("hardCount");

    base.rotatorTypePlatform = Named(data, "rotator");
    base.stickyTypePlatform = Named(data, "sticky");
    base.boxerTypePlatform = Named(data, "boxer");
    base.boost = Named(data, "boost");
    base.shield = Named(data, "shield");
    base.fever = Named(data, "fever");
    base.key = Named(data, "key");
    base.reviveBlock = Named(data, "reviveBlock");
    base.finish = Named(data, "finish");
    base.bonusRainbowPlatform = Named(data, "bonusRainbow");
    base.bonusTrampolinPlatform = Named(data, "bonusTrampolin");
    base.bonusTrampolinPlatformBreakable = Named(data, "bonusTrampolinBreakable");
    // Both bonus starts share the height of the normal start layer, so they wait hidden in the
    // same place.
    base.bonusRainbowPlatformStart = PlaceInactive(Named(data, "bonusRainbowStart"), tower, data->startY);
    base.bonusTrampolinPlatformStart = PlaceInactive(Named(data, "bonusTrampolinStart"), tower, data->startY);
    // Pushed in task order, so a tower's position in the list follows its index in the tasks data.
    for (size_t i = 0; i < data->tasks.size(); ++i) base.levelTowers.push_back(MakeTaskTowerTemplate(data, i));

    rf::GameObject* branch = rf::GameObject::Create("MainBranch", &tower.transform());
    PieceShape* column = branch->AddComponent<PieceShape>();
    column->meshKind = "cylinder";
    column->colourRole = "base";
    // The column's outer radius is the ring's inner one, so it fills the hole in the layers
    // exactly.
    column->outerRadius = data->innerRadius;
    base.mainBranch = branch;

    rf::GameObject* marker = rf::GameObject::Create("NewRecordMarker", &tower.transform());
    PieceShape* ring = marker->AddComponent<PieceShape>();
    ring->meshKind = "marker";
    ring->colourRole = "record";
    // The marker begins where the layers end and reaches 0.5 further out, so it surrounds them
    // without overlapping; it stays hidden until something activates it.
    ring->innerRadius = data->outerRadius;
    ring->outerRadius = data->outerRadius + 0.5f;
    marker->SetActive(false);
    base.newRecordMarker = marker;

    rf::GameObject* effects = rf::GameObject::Create("PdEffectsContainer", &tower.transform());
    // Three empty, inactive children; the container itself stays active.
    for (int i = 0; i < 3; ++i) rf::GameObject::Create("Confetti" + std::to_string(i), &effects->transform())->SetActive(false);
    base.pdEffectsContainer = effects;
}

}  // namespace content
