/*
 * Turns the colours document into shared materials and gives the tower's pieces, the ball and the
 * sky something to draw with. LoadColourData yields a ColourData, from which BuildSceneLook fills
 * the colour holder, the role table of GameVisuals and the backgrounds. Pieces then go through
 * Dress, which pairs a cached mesh from MeshFor with the role's material from MaterialFor. Pieces
 * of one role hold the same material object, so a change to it shows on them together.
 * BuildSceneLook has to come first, because DressSceneObjects and DressBall take the GameVisuals
 * it returns.
 */
#include "content/GameVisuals.h"

#include "content/SplashPictures.h"

#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "content/BallShadow.h"
#include "content/FacesCamera.h"
#include "content/SkyBackdrop.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/tower/BackgroundManager.h"
#include "game/tower/Base.h"
#include "game/tower/BgRefs.h"
#include "game/tower/GeoRefs.h"
#include "game/tower/PieceShape.h"
#include "game/tower/colorSchemen.h"

namespace content {

namespace {

using nlohmann::json;

// Reads a [main, mid, spec] array. The checks run left to right, so an element is looked at only
// once the value is known to be an array of three. A missing entry arrives here as a null json and
// takes the error path. A badly written colour inside a well-formed array is left to
// ParseHexColour, which replaces that one colour and keeps the other two.
ColourTriple ReadTriple(const json& j, const std::string& what) {
    ColourTriple t;
    if (!j.is_array() || j.size() != 3 || !j[0].is_string() || !j[1].is_string() || !j[2].is_string()) {
        rf::Debug::LogError("[GameVisuals] " + what +
                            " in assets/colors/schemes.json needs three colours [main, mid, spec] like \"#RRGGBB\"");
        t.main = t.mid = t.spec = ParseHexColour("");
        return t;
    }
    t.main = ParseHexColour(j[0].get<std::string>());
    t.mid = ParseHexColour(j[1].get<std::string>());
    t.spec = ParseHexColour(j[2].get<std::string>());
    return t;
}

rf::MaterialPtr MakeLit(const std::string& name, const ColourTriple& t) {
    return rf::Material::Lit(name, t.main, t.mid, t.spec);
}

// Starts from the lit material so that an unlit role carries the same colour properties, then
// switches shader and render mode as the role asks. The alpha is written for opaque roles too.
rf::MaterialPtr MakeRole(const std::string& name, const RoleLook& look) {
    auto m = MakeLit(name, look.colours);
    if (look.unlit) m->SetShader(rf::ShaderKind::Unlit);
    if (look.transparent) m->SetRenderMode(rf::RenderMode::Transparent);
    m->SetFloat("_Alpha", look.alpha);
    return m;
}

// Icons are built facing +Z (outwards once turned to their place on the ring) and upright.
glm::mat4 At(glm::vec3 p, float degreesZ = 0.0f, float degreesX = 0.0f) {
    // Each glm call multiplies on the right, so a point is turned about X first, then about Z, and
    // moved to p last. Swapping the calls would make the offset itself rotate.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(degreesZ), glm::vec3(0, 0, 1));
    return glm::rotate(m, glm::radians(degreesX), glm::vec3(1, 0, 0));
}

// A five-pointed star prism: the fever pickup.
rf::MeshPtr Star(float outer, float inner, float depth) {
    std::vector<rf::Vertex> v;
    std::vector<uint32_t> idx;
    // Ten rim points 36 degrees apart, counter-clockwise from straight up. Even ones lie on the
    // outer radius and odd ones on the inner, so point 0 is the top tip at (0, outer) and point 1
    // is a notch at 126 degrees.
    glm::vec2 rim[10];
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(90.0f + i * 36.0f);
        const float r = (i % 2 == 0) ? outer : inner;
        rim[i] = {std::cos(a) * r, std::sin(a) * r};
    }
    // The two flat faces, each a fan of ten triangles around its own centre vertex. Faces and
    // edges keep separate vertices because their normals differ, which gives 2 x 11 + 10 x 4 = 62
    // vertices in all.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? depth * 0.5f : -depth * 0.5f;
        const glm::vec3 n{0.0f, 0.0f, side == 0 ? 1.0f : -1.0f};
        const auto centre = static_cast<uint32_t>(v.size());
        v.push_back({{0, 0, z}, n, {0.5f, 0.5f}});
        for (const glm::vec2& p : rim) v.push_back({{p.x, p.y, z}, n, {0.5f + p.x, 0.5f + p.y}});
        for (uint32_t i = 0; i < 10; ++i) {
            // The modulo joins the last rim point back to the first: for i = 9, b is centre + 1
            // again.
            const uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % 10;
            if (side == 0) {
                idx.insert(idx.end(), {centre, a, b});
            } else {
                // The back face lists its triangles in the opposite order, so that they wind
                // counter-clockwise when seen from behind.
                idx.insert(idx.end(), {centre, b, a});
            }
        }
    }
    // One quad per rim edge closes the prism between the two faces. Its four vertices share one
    // normal, which keeps the edges of the star sharp.
    for (int i = 0; i < 10; ++i) {
        const glm::vec2 a = rim[i], b = rim[(i + 1) % 10];
        const glm::vec2 e = b - a;
        // The edge direction turned by -90 degrees. This points outwards only because the rim runs
        // counter-clockwise: an edge going up, (0, 1), gives the normal (1, 0).
        const glm::vec3 n = glm::normalize(glm::vec3(e.y, -e.x, 0.0f));
        const auto base = static_cast<uint32_t>(v.size());
        v.push_back({{a.x, a.y, depth * 0.5f}, n, {0, 1}});
        v.push_back({{b.x, b.y, depth * 0.5f}, n, {1, 1}});
        v.push_back({{b.x, b.y, -depth * 0.5f}, n, {1, 0}});
        v.push_back({{a.x, a.y, -depth * 0.5f}, n, {0, 0}});
        idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return std::make_shared<rf::Mesh>(std::move(v), std::move(idx));
}

// Pickups must read at a glance from the camera's distance: their icons are drawn this much
// larger than built below (about 2.7 units tall, half the ring's width).
constexpr float kIconScale = 1.5f;

// The pickup icons, about 1.8 units tall, centred on the origin.
rf::MeshPtr Icon(const std::string& role) {
    // Builds one icon by appending simple solids to an empty mesh. The roles handled here have to
    // match IsPickupRole: a role listed there without a branch here gets no mesh, and a branch
    // here for a role not listed there is never reached from MeshFor.
    auto mesh = std::make_shared<rf::Mesh>();
    if (role == "boost") {
        // Two chevrons pointing down: the ball is thrown through the layers below.
        const rf::MeshPtr arm = rf::MeshBuilder::Box({0.3f, 1.0f, 0.35f});
        // Each pass makes one V. The arms lean 45 degrees either way, and the left one's lower end
        // reaches x = -0.3 + 0.5 x 0.707 = 0.05, just past the middle, so the two overlap and
        // leave no gap at the tip.
        for (float y : {0.42f, -0.38f}) {
            mesh->Append(*arm, At({-0.3f, y, 0.0f}, 45.0f));
            mesh->Append(*arm, At({0.3f, y, 0.0f}, -45.0f));
        }
    } else if (role == "shield") {
        mesh->Append(*rf::MeshBuilder::Sphere(0.85f, 14, 28), glm::mat4(1.0f));
    } else if (role == "fever") {
        mesh->Append(*Star(1.0f, 0.45f, 0.35f), glm::mat4(1.0f));
    } else if (role == "key") {
        // Bow, shaft and two teeth.
        mesh->Append(*rf::MeshBuilder::RingSector(0.2f, 0.48f, 0.0f, 360.0f, 0.22f),
                     At({0.0f, 0.45f, 0.0f}, 0.0f, 90.0f));
        // The shaft spans y from -0.925 to 0.125. Its top ends inside the rim of the bow, which
        // covers -0.03 to 0.25 at the bottom, so the parts join without the shaft showing in the
        // hole.
        mesh->Append(*rf::MeshBuilder::Box({0.2f, 1.05f, 0.22f}), At({0.0f, -0.4f, 0.0f}));
        // Both teeth start at x = 0.08, slightly inside the shaft's half width of 0.1, so no gap
        // opens between them; they differ in how far they stick out, 0.40 and 0.32.
        mesh->Append(*rf::MeshBuilder::Box({0.32f, 0.14f, 0.22f}), At({0.24f, -0.82f, 0.0f}));
        mesh->Append(*rf::MeshBuilder::Box({0.24f, 0.14f, 0.22f}), At({0.2f, -0.55f, 0.0f}));
    } else {
        return nullptr;
    }
    mesh->MarkChanged();
    return mesh;
}

bool IsPickupRole(const std::string& role) {
    return role == "boost" || role == "shield" || role == "fever" || role == "key";
}

// A pickup's volume is a sector of the ring; its icon floats at the sector's middle.
bool IsPickupIcon(const PieceShape& s) {
    // All three tests matter: a ring sector with a pickup's role that is not a trigger is drawn as
    // an ordinary sector.
    return s.meshKind == "ringSector" && s.isTrigger && IsPickupRole(s.colourRole);
}
bool IsCoin(const PieceShape& s) {
    return s.meshKind == "sphere" && s.colourRole == "coin";
}

// Builds the cache key from the fields of the shape that MeshFor reads. Role and trigger flag
// belong in it because they decide between icon, coin and plain solid. Lengths and angles are
// written to three decimals, so shapes that differ by less than that can share a mesh. A new field
// that affects the mesh has to be added here, or different shapes would get the same one.
std::string Key(const PieceShape& s) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s|%s|%d|%.3f|%.3f|%.3f|%.3f|%.3f|%.3f|%.3f|%.3f", s.meshKind.c_str(),
                  s.colourRole.c_str(), s.isTrigger ? 1 : 0, s.innerRadius, s.outerRadius, s.startAngle, s.endAngle,
                  s.thickness, s.size.x, s.size.y, s.size.z);
    return buf;
}

// Creates a child of `parent` that draws the sky with the given material. The caller decides
// whether it starts active.
rf::GameObject* Backdrop(rf::GameObject& parent, const std::string& name, rf::MaterialPtr material) {
    rf::GameObject* go = rf::GameObject::Create(name, &parent.transform());
    go->AddComponent<SkyBackdrop>()->material = std::move(material);
    return go;
}

}  // namespace

// Accepts exactly 7 or 9 characters and scales each byte to 0..1. "#FF8000" gives r = 255, g =
// 128, b = 0 and so (1.0, 0.502, 0.0, 1.0), the alpha keeping its starting 255.
glm::vec4 ParseHexColour(const std::string& text) {
    unsigned r = 0, g = 0, b = 0, a = 255;
    const bool ok = (text.size() == 7 && std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                    (text.size() == 9 && std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!ok) {
        // Empty text gets the same colour as other bad text, but without a message of its own.
        if (!text.empty())
            rf::Debug::LogError("[GameVisuals] \"" + text + "\" is not a colour; write #RRGGBB or #RRGGBBAA");
        return {1.0f, 0.0f, 1.0f, 1.0f};
    }
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Expects a JSON object, which LoadColourData checks beforehand, since value() throws on other
// types. Entries keep their order in the document, so a scheme's place in the list is the index
// used for it later.
ColourData ParseColourData(const json& doc) {
    ColourData d;
    int n = 0;
    const json schemes = doc.value("schemes", json::array());
    for (const json& s : schemes) {
        ColourScheme scheme;
        // An unnamed scheme is called after its position, counted from 0, so the first would be
        // "scheme0". The name ends up in error messages and material names.
        scheme.name = s.value("name", "scheme" + std::to_string(n));
        const std::string where = "scheme " + scheme.name;
        scheme.ball = ReadTriple(s.value("ball", json()), where + " ball");
        scheme.platform = ReadTriple(s.value("platform", json()), where + " platform");
        scheme.column = ReadTriple(s.value("column", json()), where + " column");
        scheme.danger = ReadTriple(s.value("danger", json()), where + " danger");
        scheme.trail = ReadTriple(s.value("trail", json()), where + " trail");
        scheme.background = ReadTriple(s.value("background", json()), where + " background");
        // The event background is optional: without it the scheme's normal background is used and
        // nothing is logged, unlike the triples above.
        scheme.eventBackground = s.contains("eventBackground")
                                     ? ReadTriple(s["eventBackground"], where + " eventBackground")
                                     : scheme.background;
        d.schemes.push_back(std::move(scheme));
        ++n;
    }
    // Too few schemes only cause a message; the ones that were read are still returned.
    if (d.schemes.size() < static_cast<size_t>(colorSchemen::kSchemeCount)) {
        rf::Debug::LogError("[GameVisuals] assets/colors/schemes.json has " + std::to_string(d.schemes.size()) +
                            " schemes; the levels cycle through nine, so author nine");
    }
    const json ball = doc.value("ball", json::object());
    d.streak = ReadTriple(ball.value("streak", json()), "ball streak");
    d.shield = ReadTriple(ball.value("shield", json()), "ball shield");
    d.fever = ReadTriple(ball.value("fever", json()), "ball fever");
    d.splash = ReadTriple(ball.value("splash", json()), "ball splash");
    // items() views its json, so the looked-up member is held for the loop.
    const json roles = doc.value("roles", json::object());
    for (const auto& [role, j] : roles.items()) {
        // A role only needs its colours. Without the other members it is opaque, lit and has alpha
        // 1, and a mode or shader word other than the one tested for counts as that default.
        RoleLook look;
        look.colours = ReadTriple(j.value("colours", json()), "role " + role);
        look.alpha = j.value("alpha", 1.0f);
        look.transparent = j.value("mode", std::string("opaque")) == "transparent";
        look.unlit = j.value("shader", std::string("lit")) == "unlit";
        d.roles[role] = look;
    }
    const json bgs = doc.value("newBackgrounds", json::object());
    d.backgroundPhaseCount = bgs.value("phaseCount", d.backgroundPhaseCount);
    const json backgrounds = bgs.value("backgrounds", json::array());
    for (const json& b : backgrounds) {
        const std::string name = b.value("name", std::string("Background"));
        d.newBackgrounds.emplace_back(name, ReadTriple(b.value("colours", json()), "background " + name));
    }
    return d;
}

// Both failures return a default ColourData: no schemes, no roles and white triples. Callers
// therefore have to cope with an empty scheme list, as SetUpColours does.
ColourData LoadColourData() {
    const auto text = rf::Resources::Current().LoadText("colors/schemes.json");
    if (!text) {
        rf::Debug::LogError("[GameVisuals] assets/colors/schemes.json is missing; the game is drawn in plain white");
        return {};
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value
    // that the next test catches.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        rf::Debug::LogError("[GameVisuals] assets/colors/schemes.json is not a JSON object; fix its syntax");
        return {};
    }
    return ParseColourData(doc);
}

// Looks the role up, then falls back to the layer material, and never returns null. A null entry
// in the table counts as missing.
rf::MaterialPtr GameVisuals::MaterialFor(const std::string& role) {
    if (auto it = roleMaterials.find(role); it != roleMaterials.end() && it->second) return it->second;
    // Indexing the map creates the flag as false on first use, so the warning appears once per
    // role however many pieces ask for it.
    if (!m_WarnedRoles[role]) {
        m_WarnedRoles[role] = true;
        rf::Debug::LogWarning("[GameVisuals] no material for colour role \"" + role +
                              "\"; add it under \"roles\" in assets/colors/schemes.json (drawn as a layer)");
    }
    auto it = roleMaterials.find("platform");
    if (it != roleMaterials.end() && it->second) return it->second;
    auto fallback = std::make_shared<rf::Material>("Fallback");
    // Stored under "platform" so that later calls share this one material instead of making a new
    // one each time.
    roleMaterials["platform"] = fallback;
    return fallback;
}

// Finds or builds the mesh for a shape; the result is null for an unknown kind or an empty sector.
// `columnScale` is not part of the key, so it has to be set before the first column is asked for:
// a cached column keeps the scale it was built with.
rf::MeshPtr GameVisuals::MeshFor(const PieceShape& s) {
    const std::string key = Key(s);
    if (auto it = m_Meshes.find(key); it != m_Meshes.end()) return it->second;
    rf::MeshPtr mesh;
    if (IsPickupIcon(s)) {
        // Drawn on a child that turns to the camera (see Dress), so centred here.
        if (rf::MeshPtr icon = Icon(s.colourRole)) {
            mesh = std::make_shared<rf::Mesh>();
            mesh->Append(*icon, glm::scale(glm::mat4(1.0f), glm::vec3(kIconScale)));
            mesh->MarkChanged();
        }
    } else if (s.meshKind == "ringSector") {
        // A sector without angle or width has no volume, so its mesh stays null and Dress leaves
        // the piece undrawn.
        if (s.endAngle > s.startAngle && s.outerRadius > s.innerRadius) {
            mesh = rf::MeshBuilder::RingSector(s.innerRadius, s.outerRadius, s.startAngle, s.endAngle, s.thickness);
        }
    } else if (s.meshKind == "box") {
        mesh = rf::MeshBuilder::Box(s.size);
    } else if (s.meshKind == "sphere") {
        if (s.colourRole == "coin") {
            // A coin: an upright gold disc (turned to the camera), a little larger than its trigger.
            mesh = std::make_shared<rf::Mesh>();
            // For size.x = 0.8 the disc has radius 0.6 and thickness 0.2, against a sphere radius
            // of 0.4. The 90 degree turn stands the disc on its edge.
            mesh->Append(*rf::MeshBuilder::Cylinder(s.size.x * 0.75f, s.size.x * 0.25f, 24), At({}, 0.0f, 90.0f));
            mesh->MarkChanged();
        } else {
            mesh = rf::MeshBuilder::Sphere(s.size.x * 0.5f);
        }
    } else if (s.meshKind == "cylinder") {
        // The column is a unit cylinder (height 2) that the tower scales to its height and
        // `columnScale` across; it is a hair wider than the rings' hole, so their inner
        // walls never flicker against it.
        const float scale = columnScale > 0.0f ? columnScale : 1.0f;
        // With outerRadius 5 and a scale of 9.9 the radius is 5.02 / 9.9 = 0.507, which the
        // column's scaling brings back to 5.02.
        mesh = rf::MeshBuilder::Cylinder((s.outerRadius + 0.02f) / scale, 2.0f, 48);
    } else if (s.meshKind == "marker") {
        mesh = rf::MeshBuilder::RingSector(s.innerRadius, s.outerRadius, 0.0f, 360.0f, 0.2f);
    }
    // Null results are stored as well, so a shape that cannot be drawn is worked out only once.
    m_Meshes[key] = mesh;
    return mesh;
}

// Can be called again on the same piece: an existing icon child, mesh filter and renderer are
// updated rather than added a second time. A shape without a mesh returns before anything is
// created.
void GameVisuals::Dress(PieceShape& shape) {
    rf::MeshPtr mesh = MeshFor(shape);
    if (!mesh) return;
    rf::GameObject* target = &shape.gameObject();
    if (IsPickupIcon(shape) || IsCoin(shape)) {
        // The icon (a pickup's at the middle of its volume) keeps facing the camera, so it
        // reads whichever way the tower is turned.
        rf::Transform* existing = nullptr;
        // The FacesCamera component is what marks a child as the icon of an earlier call; the
        // child's name is not checked.
        for (rf::Transform* child : target->transform().children()) {
            if (child->gameObject().GetComponent<FacesCamera>()) existing = child;
        }
        rf::GameObject* icon =
            existing ? &existing->gameObject() : rf::GameObject::Create("Icon", &target->transform());
        if (IsPickupIcon(shape)) {
            // Angles are measured from +Z towards +X, hence sine for x and cosine for z. A sector
            // from 30 to 90 degrees with radii 2 and 4 puts the icon at angle 60, radius 3, which
            // is (2.60, 0, 1.5). Coins skip this and stay at their object's origin.
            const float a = glm::radians((shape.startAngle + shape.endAngle) * 0.5f);
            const float r = (shape.innerRadius + shape.outerRadius) * 0.5f;
            icon->transform().SetLocalPosition({std::sin(a) * r, 0.0f, std::cos(a) * r});
        }
        if (!existing) icon->AddComponent<FacesCamera>();
        target = icon;
    }
    rf::GameObject& go = *target;
    if (auto* filter = go.GetComponent<rf::MeshFilter>()) {
        filter->SetMesh(mesh);
    } else {
        go.AddComponent<rf::MeshFilter>(mesh);
    }
    if (auto* renderer = go.GetComponent<rf::MeshRenderer>()) {
        // The shared material is assigned, not a copy, so the piece follows later changes to its
        // role's colours.
        renderer->SetSharedMaterial(MaterialFor(shape.colourRole));
    } else {
        go.AddComponent<rf::MeshRenderer>(MaterialFor(shape.colourRole));
    }
}

// Does nothing when the scene has no GameVisuals, so pieces can also be built without a look.
void DressPiece(PieceShape& shape) {
    if (GameVisuals* visuals = GameVisuals::Instance()) visuals->Dress(shape);
}

// Creates the shared materials first, then one material per scheme and kind, and last the role
// table that points at the shared ones. The order matters: the copies and the table both need the
// shared materials to exist.
void SetUpColours(colorSchemen& c, GameVisuals& visuals, const ColourData& data) {
    c.mcRef = rf::Material::Lit("Ball", glm::vec4(1.0f), glm::vec4(0.6f), glm::vec4(1.0f));
    c.platformRef = rf::Material::Lit("Platform", glm::vec4(1.0f), glm::vec4(0.6f), glm::vec4(1.0f));
    c.baseCylinderRef = rf::Material::Lit("Column", glm::vec4(1.0f), glm::vec4(0.6f), glm::vec4(1.0f));
    c.badassRef = rf::Material::Lit("Danger", glm::vec4(1.0f), glm::vec4(0.6f), glm::vec4(1.0f));
    c.trailRef = rf::Material::Lit("Trail", glm::vec4(1.0f), glm::vec4(0.6f), glm::vec4(1.0f));
    c.trailGlobal = rf::Material::Lit("TrailGlobal", glm::vec4(1.0f), glm::vec4(0.6f), glm::vec4(1.0f));
    c.backgroundRef = rf::Material::Lit("Background", glm::vec4(1.0f), glm::vec4(0.6f), glm::vec4(1.0f));
    c.mcRefSuper = MakeLit("BallStreak", data.streak);
    c.mcRefShield = MakeLit("BallShield", data.shield);
    c.mcRefShield->SetRenderMode(rf::RenderMode::Transparent);
    c.mcRefShield->SetFloat("_Alpha", 0.35f);
    c.mcRefFever = MakeLit("BallFever", data.fever);
    c.mcRefColored = MakeLit("SplashColours", data.splash);
    c.mcRefTransp = rf::Material::Lit("BallTransparent", glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f));
    c.mcRefTransp->SetRenderMode(rf::RenderMode::Transparent);
    c.mcRefTransp->SetFloat("_Alpha", 0.4f);
    // Emptied first so that a second call does not append the schemes twice. The seven lists are
    // filled together below, so one index means the same scheme in each of them.
    c.mcC.clear();
    c.platform.clear();
    c.baseCylinder.clear();
    c.badass.clear();
    c.trail.clear();
    c.background.clear();
    c.background2.clear();
    for (const ColourScheme& s : data.schemes) {
        c.mcC.push_back(MakeLit("Ball_" + s.name, s.ball));
        c.platform.push_back(MakeLit("Platform_" + s.name, s.platform));
        c.baseCylinder.push_back(MakeLit("Column_" + s.name, s.column));
        c.badass.push_back(MakeLit("Danger_" + s.name, s.danger));
        c.trail.push_back(MakeLit("Trail_" + s.name, s.trail));
        c.background.push_back(MakeLit("Background_" + s.name, s.background));
        c.background2.push_back(MakeLit("EventBackground_" + s.name, s.eventBackground));
    }
    // The shared materials start as the first scheme, so a scene drawn before the holder is
    // enabled is already coloured.
    if (!data.schemes.empty()) {
        // Copies colours into the existing shared material rather than pointing mcRef at the
        // scheme's own. Replacing the pointer would cut off renderers that already hold the shared
        // one.
        colorSchemen::CopyScheme(*c.mcC[0], *c.mcRef);
        colorSchemen::CopyScheme(*c.platform[0], *c.platformRef);
        colorSchemen::CopyScheme(*c.baseCylinder[0], *c.baseCylinderRef);
        colorSchemen::CopyScheme(*c.badass[0], *c.badassRef);
        colorSchemen::CopyScheme(*c.background[0], *c.backgroundRef);
    }

    // These four roles are tied to the shared materials before the data's roles are added, and the
    // loop skips names already present. A "platform" entry under the document's roles therefore
    // has no effect on the table.
    visuals.roleMaterials["platform"] = c.platformRef;
    visuals.roleMaterials["danger"] = c.badassRef;
    visuals.roleMaterials["base"] = c.baseCylinderRef;
    visuals.roleMaterials["ball"] = c.mcRef;
    for (const auto& [role, look] : data.roles) {
        if (!visuals.roleMaterials.count(role)) visuals.roleMaterials[role] = MakeRole("Role_" + role, look);
    }
}

// Needs SetUpColours to have run, because it reads backgroundRef and background2 from the colour
// holder. The normal skies go under GameBG and the event sky beside it, so one can be switched off
// without the other.
void SetUpBackgrounds(rf::GameObject& root, BackgroundManager& manager, colorSchemen& colors, const ColourData& data) {
    rf::GameObject* game = rf::GameObject::Create("GameBG", &root.transform());
    manager.m_BackgroundPhaseCount = data.backgroundPhaseCount;
    // Uses the shared background material itself, so this sky changes along with the scheme.
    manager.m_ControlBackground = Backdrop(*game, "ControlBackground", colors.backgroundRef);
    manager.m_Backgrounds.clear();
    for (const auto& [name, colours] : data.newBackgrounds) {
        rf::GameObject* bg = Backdrop(*game, "Background_" + name, MakeLit("NewBackground_" + name, colours));
        bg->SetActive(false);  // the manager shows the one the level is due in the variant
        manager.m_Backgrounds.emplace_back(bg);
    }
    // The bonus round's sky: the event background of the level's scheme.
    rf::GameObject* event = Backdrop(
        root, "EventGameBG", rf::Material::Lit("EventBackground", glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)));
    event->GetComponent<SkyBackdrop>()->levelSchemes = colors.background2;
    event->SetActive(false);

    auto* bgRefs = root.AddComponent<BgRefs>();
    bgRefs->GameBG = game;
    bgRefs->EventGameBG = event;
    // The tower's surroundings have no geometry of their own yet; the holders are there for
    // the bonus round to switch.
    auto* geoRefs = root.AddComponent<GeoRefs>();
    geoRefs->GameGeo = rf::GameObject::Create("GameGeo", &root.transform());
    geoRefs->EventGameGeo = rf::GameObject::Create("EventGameGeo", &root.transform());
    geoRefs->EventGameGeo->SetActive(false);
}

// Returns a reference to a component of the "ColorSchemen" object, so it is valid only as long as
// that object lives.
GameVisuals& BuildSceneLook(rf::Scene& scene, const ColourData& data) {
    rf::GameObject* holder = scene.CreateObject("ColorSchemen");
    auto* colors = holder->AddComponent<colorSchemen>();
    auto* visuals = holder->AddComponent<GameVisuals>();
    SetUpColours(*colors, *visuals, data);
    // The ball's paint splats; it lays them at a local scale of 0.001, like the authored
    // decals, so a splat is about three units across on the ring.
    colors->spotMaterials = MakeSplashPictures(4, 3000.0f);
    // Comes after the list is assigned, since it selects from it by index.
    colors->SetSpot(0);
    rf::GameObject* backgrounds = scene.CreateObject("Backgrounds");
    // Comes after SetUpColours, whose background materials it hands to the skies.
    SetUpBackgrounds(*backgrounds, *backgrounds->AddComponent<BackgroundManager>(), *colors, data);
    return *visuals;
}

// Meant to run once per scene: the shadow object and the camera component are created without
// looking for earlier ones.
void DressSceneObjects(GameVisuals& visuals, rf::GameObject& tower, rf::GameObject& ball, rf::GameObject& camera,
                       float ballRadius, const LensSettings& lens) {
    for (rf::Transform* child : tower.transform().children()) {
        PieceShape* shape = child->gameObject().GetComponent<PieceShape>();
        // Only the column and the marker are dressed here; other direct children are passed over,
        // as the layers' pieces are dressed while they are built.
        if (shape && (shape->meshKind == "cylinder" || shape->meshKind == "marker")) visuals.Dress(*shape);
    }
    // Colours by depth, when switched on, fade the layers' shared material.
    if (Base* base = tower.GetComponent<Base>()) base->towerMaterial = visuals.MaterialFor("platform");
    // The ball's shadow on the layer below, on an object of its own.
    rf::GameObject* shadow = rf::GameObject::Create("BallShadow");
    // A quarter turn about X lays the upright quad flat, parallel to the layers.
    shadow->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    shadow->AddComponent<rf::MeshFilter>(rf::MeshBuilder::Quad(glm::vec2(ballRadius * 3.2f)));
    auto shadowMaterial =
        std::make_shared<rf::Material>("BallShadow", rf::ShaderKind::Unlit, rf::RenderMode::Transparent);
    shadowMaterial->SetColor("_ColorMain", {0.08f, 0.08f, 0.2f, 1.0f});
    // The disc texture is white, so the shadow's dark blue comes from _ColorMain alone.
    shadowMaterial->SetTexture("_Texture", rf::Texture::SoftDisc(64, glm::vec4(1.0f)));
    shadow->AddComponent<rf::MeshRenderer>(shadowMaterial);
    auto* shadowPlacer = shadow->AddComponent<BallShadow>();
    shadowPlacer->ball = &ball;
    shadowPlacer->ballRadius = ballRadius;
    auto* cam = camera.AddComponent<rf::Camera>();
    cam->fieldOfView = lens.fieldOfView;
    cam->nearClipPlane = lens.nearClipPlane;
    cam->farClipPlane = lens.farClipPlane;
}

// Dresses every direct child that has a PieceShape. The sphere is added only when none was found,
// otherwise the ball would be drawn twice.
void DressBall(GameVisuals& visuals, rf::GameObject& ball, float ballRadius) {
    // The ball's look sits on a child that its animator squashes; a ball without one is
    // drawn on its own object.
    bool dressed = false;
    for (rf::Transform* child : ball.transform().children()) {
        if (PieceShape* shape = child->gameObject().GetComponent<PieceShape>()) {
            visuals.Dress(*shape);
            dressed = true;
        }
    }
    if (dressed) return;
    ball.AddComponent<rf::MeshFilter>(rf::MeshBuilder::Sphere(ballRadius, 20, 40));
    ball.AddComponent<rf::MeshRenderer>(visuals.MaterialFor("ball"));
}

}  // namespace content
