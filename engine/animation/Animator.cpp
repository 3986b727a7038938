/*
 * Runs clip states on layers and writes their poses to the animator's object and its descendants.
 * Play, OnEnable and Rebind go through Start, which picks the state and resolves each track's path
 * to a target; SampleLayer then evaluates the tracks at the layer's time and writes to those
 * targets. LateUpdate advances the time and samples the layers still playing. Layers are written
 * in index order without blending, so where two drive the same property of one object, the higher
 * index wins.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorBindings.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace rf {

namespace {
constexpr const char* kBaseLayer = "Base Layer";
}

// Keeps the rule that layer 0 is the base layer by creating it before anything else is added. The
// reference is good only until m_Layers grows.
Animator::Layer& Animator::EnsureBaseLayer() {
    if (m_Layers.empty()) {
        m_Layers.emplace_back();
        m_Layers.back().name = kBaseLayer;
    }
    return m_Layers.front();
}

int Animator::AddLayer(const std::string& name) {
    EnsureBaseLayer();
    // Asking for an existing name returns its index, so several controllers or calls can add
    // states to one layer. On a new animator the first other name gets index 1.
    for (size_t i = 0; i < m_Layers.size(); ++i)
        if (m_Layers[i].name == name) return static_cast<int>(i);
    m_Layers.emplace_back();
    m_Layers.back().name = name;
    return static_cast<int>(m_Layers.size()) - 1;
}

void Animator::AddState(const std::string& stateName, AnimationClipPtr clip, int layer, float stateSpeed,
                        bool isDefault) {
    EnsureBaseLayer();
    if (layer < 0 || layer >= layerCount()) {
        Debug::LogError("[Animator:AddState] '" + gameObject().name() + "' has no layer " + std::to_string(layer) +
                        "; add it with AddLayer first");
        return;
    }
    Layer& l = m_Layers[static_cast<size_t>(layer)];
    int index = -1;
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == stateName) index = static_cast<int>(i);
    if (index < 0) {
        l.states.push_back(State{stateName, nullptr, 1.0f});
        index = static_cast<int>(l.states.size()) - 1;
    }
    // An existing state is replaced in its slot, so the indices in current and defaultState still
    // point to the same name.
    l.states[static_cast<size_t>(index)] = State{stateName, std::move(clip), stateSpeed};
    // A state added as default after the animator was enabled starts only at the next enable or
    // Rebind. Passing false does not clear an earlier default.
    if (isDefault) l.defaultState = index;
}

bool Animator::LoadController(const std::string& relativePath) {
    auto fail = [&](const std::string& why) {
        Debug::LogError("[Animator:LoadController] " + relativePath + ": " + why);
        return false;
    };
    // A path holding ".." is never passed to the loader and is reported like an unreadable file.
    const std::optional<std::string> text =
        relativePath.find("..") == std::string::npos ? Resources::Current().LoadText(relativePath) : std::nullopt;
    if (!text) return fail("cannot read it; check that it is shipped in the assets folder");
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array())
        return fail("expected an object with a \"layers\" list");
    // A clip that fails to load does not end the loop: its state is still added, with no clip, and
    // the result becomes false. A malformed layer or state returns at once, and whatever was added
    // before it stays.
    bool ok = true;
    for (const nlohmann::json& l : doc["layers"]) {
        if (!l.is_object() || !l.contains("name") || !l["name"].is_string())
            return fail("every layer needs a \"name\"");
        const int layer = AddLayer(l["name"].get<std::string>());
        const std::string def = l.value("default", std::string());
        for (const nlohmann::json& s : l.value("states", nlohmann::json::array())) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") ||
                !s["clip"].is_string())
                return fail("every state needs a \"name\" and a \"clip\"");
            AnimationClipPtr clip = AnimationClip::Load(s["clip"].get<std::string>());
            ok = ok && clip != nullptr;
            const std::string name = s["name"].get<std::string>();
            const float stateSpeed = s.contains("speed") && s["speed"].is_number() ? s["speed"].get<float>() : 1.0f;
            AddState(name, std::move(clip), layer, stateSpeed, name == def);
        }
    }
    return ok;
}

// Tries the name as "Layer.State" first, then as a bare state name, so a state whose own name
// holds a point is still found by the second pass. A bare name present on several layers resolves
// to the lowest index. The outputs are written only on a match.
bool Animator::Find(const std::string& stateName, int layer, int& outLayer, int& outState) const {
    auto findIn = [&](int li, const std::string& name) {
        const Layer& l = m_Layers[static_cast<size_t>(li)];
        for (size_t si = 0; si < l.states.size(); ++si) {
            if (l.states[si].name == name) {
                outLayer = li;
                outState = static_cast<int>(si);
                return true;
            }
        }
        return false;
    };
    // "Layer.State": a layer name may itself hold points, so try every layer's prefix.
    for (int li = 0; li < layerCount(); ++li) {
        if (layer >= 0 && li != layer) continue;
        const std::string& ln = m_Layers[static_cast<size_t>(li)].name;
        // For "Base Layer.Splash" the prefix is 10 characters, the point sits at index 10 and the
        // state name starts at 11. The size test demands at least one character after the point.
        if (stateName.size() > ln.size() + 1 && stateName.compare(0, ln.size(), ln) == 0 &&
            stateName[ln.size()] == '.' && findIn(li, stateName.substr(ln.size() + 1)))
            return true;
    }
    for (int li = 0; li < layerCount(); ++li) {
        if (layer >= 0 && li != layer) continue;
        if (findIn(li, stateName)) return true;
    }
    return false;
}

bool Animator::HasState(const std::string& stateName, int layer) const {
    int l, s;
    return Find(stateName, layer, l, s);
}

// Sets up the state without writing a pose; the caller samples afterwards or leaves it to
// LateUpdate. Paths are looked up only here, so objects added or renamed later are not picked up
// until the state starts again.
void Animator::Start(Layer& layer, int state, float seconds) {
    layer.current = state;
    layer.time = seconds;
    layer.targets.clear();
    const State& s = layer.states[static_cast<size_t>(state)];
    // A state without a clip (an empty one) holds nothing to play.
    layer.playing = s.clip != nullptr;
    if (!s.clip) return;
    for (const AnimationTrack& track : s.clip->tracks) {
        Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!t) {
            Debug::LogWarning("[Animator:Play] '" + gameObject().name() + "' state '" + layer.name + "." + s.name +
                              "' animates '" + track.path + "', which is not a child path of it; the track is skipped");
        }
        // A missing object still gets an empty entry, because SampleLayer pairs targets with
        // tracks by index.
        layer.targets.emplace_back(t ? &t->gameObject() : nullptr);
    }
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    int li = -1, si = -1;
    if (!Find(stateName, layer, li, si)) {
        std::string known;
        for (const Layer& l : m_Layers)
            for (const State& s : l.states) known += (known.empty() ? "" : ", ") + l.name + "." + s.name;
        Debug::LogWarning("[Animator:Play] '" + gameObject().name() + "' has no state '" + stateName +
                          (layer >= 0 ? "' on layer " + std::to_string(layer) : "'") +
                          "; its states are: " + (known.empty() ? "none" : known));
        return;
    }
    Layer& l = m_Layers[static_cast<size_t>(li)];
    const State& s = l.states[static_cast<size_t>(si)];
    const float len = s.clip ? s.clip->length() : 0.0f;
    // Negative and non-finite starts count as 0. For a 0.3 second clip, 0.5 starts at 0.15
    // seconds; a start beyond 1 wraps on a looping clip and settles on the last pose otherwise.
    Start(l, si, (std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f) * len);
    // The pose of the starting time shows at once, not a frame late.
    if (isActiveAndEnabled()) SampleLayer(l);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const Layer& l = m_Layers[static_cast<size_t>(layer)];
    if (l.current < 0) return info;
    const State& s = l.states[static_cast<size_t>(l.current)];
    info.shortName = s.name;
    info.fullPath = l.name + "." + s.name;
    info.length = s.clip ? s.clip->length() : 0.0f;
    info.loop = s.clip && s.clip->loop;
    // A state of zero length, or without a clip, reports 1, as if it had reached its end. A 0.3
    // second loop at time 0.75 reports 2.5.
    info.normalizedTime = info.length > 0.0f ? l.time / info.length : 1.0f;
    info.isPlaying = l.playing;
    return info;
}

void Animator::Rebind() {
    for (Layer& l : m_Layers) {
        if (l.defaultState >= 0) {
            Start(l, l.defaultState, 0.0f);
        } else {
            // Clearing current as well as playing makes SampleLayer skip this layer, so the Sample
            // call below writes nothing for it.
            l.current = -1;
            l.playing = false;
            l.targets.clear();
        }
    }
    Sample();
}

void Animator::Sample() {
    for (Layer& l : m_Layers) SampleLayer(l);
}

void Animator::OnEnable() {
    // Stays true when the animator is disabled later.
    m_Initialized = true;
    // Layers without a default are left alone, so a state begun there by Play carries on from its
    // old time.
    for (Layer& l : m_Layers)
        if (l.defaultState >= 0) Start(l, l.defaultState, 0.0f);
}

void Animator::LateUpdate() {
    const float dt = engine().clock().deltaTime * speed;
    for (Layer& l : m_Layers) {
        if (l.current < 0 || !l.playing) continue;
        const State& s = l.states[static_cast<size_t>(l.current)];
        l.time += dt * s.speed;
        // Negative speeds run backwards only as far as the start; the layer then holds the first
        // pose and still counts as playing.
        if (l.time < 0.0f) l.time = 0.0f;
        SampleLayer(l);
    }
}

void Animator::SampleLayer(Layer& l) {
    if (l.current < 0) return;
    const State& s = l.states[static_cast<size_t>(l.current)];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const float len = clip.length();
    float t = l.time;
    // The length test avoids fmod by zero; a looping clip of zero length takes the other branch,
    // writes its pose once and stops. Only the local t wraps (0.75 in a 0.3 second loop gives
    // 0.15), while l.time keeps growing for normalizedTime.
    if (clip.loop && len > 0.0f) {
        t = std::fmod(l.time, len);
    } else if (l.time >= len) {
        // A finished state writes its last pose once (LateUpdate skips it from then on),
        // leaving the object to other code.
        t = len;
        l.time = len;
        l.playing = false;
    }
    // Alpha goes last, so an alpha track wins over the alpha of a colour track on the
    // same target whatever their order in the clip.
    for (const bool alphaPass : {false, true}) {
        // targets is filled only by Start, so after AddState replaces the running state's clip the
        // two lists can differ in length; the double bound stays inside both.
        for (size_t i = 0; i < clip.tracks.size() && i < l.targets.size(); ++i) {
            const AnimationTrack& track = clip.tracks[i];
            if ((track.property == AnimProperty::Alpha) != alphaPass) continue;
            GameObject* go = l.targets[i].Get();
            if (!go) continue;
            const glm::vec4 v = track.Sample(t);
            switch (track.property) {
                case AnimProperty::Position:
                    go->transform().SetLocalPosition(glm::vec3(v));
                    break;
                case AnimProperty::Rotation:
                    go->transform().SetLocalEulerAngles(glm::vec3(v));
                    break;
                case AnimProperty::Scale:
                    go->transform().SetLocalScale(glm::vec3(v));
                    break;
                case AnimProperty::Color:
                    AnimatorBindings::ApplyColor(*go, v);
                    break;
                case AnimProperty::Alpha:
                    AnimatorBindings::ApplyAlpha(*go, v.x);
                    break;
            }
        }
    }
}

}  // namespace rf
