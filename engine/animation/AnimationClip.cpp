/*
 * Holds keyframe clips and evaluates them: a clip is filled by AddTrack or by FromJson, and each
 * track is then read with AnimationTrack::Sample. Both ways of building sort the keys by time,
 * which Sample relies on to find the pair of keys around a moment. Load adds a path check and file
 * reading in front of FromJson and turns its error text into a log entry.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace rf {

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly between the first and last key, so the scan stops
    // inside the list. It steps over keys at exactly this time, so of two keys sharing a time the
    // later one becomes a, and b.time is greater than a.time in the division below.
    size_t i = 1;
    while (keys[i].time <= time) ++i;
    const AnimKey& a = keys[i - 1];
    const AnimKey& b = keys[i];
    // With keys at 0.1 and 0.3, time 0.15 gives f = 0.25; Smooth then turns that into 0.0625 * 2.5
    // = 0.15625.
    float f = (time - a.time) / (b.time - a.time);
    // The earlier key's mode governs the whole stretch, so the last key's mode has no effect.
    switch (a.interpolation) {
        case KeyInterpolation::Step:
            return a.value;
        case KeyInterpolation::Smooth:
            f = f * f * (3.0f - 2.0f * f);
            break;
        case KeyInterpolation::Linear:
            break;
    }
    return a.value + (b.value - a.value) * f;
}

AnimationClip& AnimationClip::AddTrack(std::string path, AnimProperty property, std::vector<AnimKey> keys,
                                       KeyInterpolation interpolation) {
    for (AnimKey& k : keys) k.interpolation = interpolation;
    // A stable sort keeps keys with equal times in the order given, so a sudden jump written as
    // two keys at one time keeps its before and after values.
    std::stable_sort(keys.begin(), keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    tracks.push_back(AnimationTrack{std::move(path), property, std::move(keys)});
    return *this;
}

float AnimationClip::length() const {
    // Negative means no explicit length; 0 is a real length.
    if (m_Length >= 0.0f) return m_Length;
    float end = 0.0f;
    // Keys are sorted, so each track's last key is its latest. A clip without keys has length 0.
    for (const AnimationTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

namespace {

bool ParseProperty(const std::string& s, AnimProperty& out) {
    static const std::pair<const char*, AnimProperty> names[] = {
        {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation}, {"scale", AnimProperty::Scale},
        {"color", AnimProperty::Color},       {"alpha", AnimProperty::Alpha},
    };
    // The comma expression stores the match and returns true; out is left untouched when nothing
    // matches.
    for (const auto& [name, p] : names)
        if (s == name) return out = p, true;
    return false;
}

bool ParseInterpolation(const std::string& s, KeyInterpolation& out) {
    if (s == "linear") return out = KeyInterpolation::Linear, true;
    if (s == "step") return out = KeyInterpolation::Step, true;
    if (s == "smooth") return out = KeyInterpolation::Smooth, true;
    return false;
}

// Returns whether the JSON value has the right shape for the property. out may already be partly
// written when it returns false, so callers must use it only on success.
bool ParseValue(const nlohmann::json& v, AnimProperty property, glm::vec4& out) {
    if (v.is_number()) {
        out = glm::vec4(v.get<float>());
        // A bare number is accepted for alpha alone; the other properties need a list.
        return property == AnimProperty::Alpha;
    }
    if (!v.is_array()) return false;
    const size_t want = property == AnimProperty::Alpha ? 1 : property == AnimProperty::Color ? 4 : 3;
    // Colours may leave out alpha (opaque).
    const bool sizeOk = v.size() == want || (property == AnimProperty::Color && v.size() == 3);
    if (!sizeOk) return false;
    // The fourth component starts at 1, so the colour [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    out = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return true;
}

}  // namespace

// Stops at the first problem and returns no clip, so a caller gets either a complete clip or an
// error naming the origin and, where it applies, the track and key index.
AnimationClip::ParseResult AnimationClip::FromJson(const std::string& text, const std::string& origin) {
    auto fail = [&](const std::string& why) {
        return ParseResult{nullptr, "[AnimationClip:FromJson] " + origin + ": " + why};
    };
    // The last argument turns off exceptions: malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = doc.value("name", origin);
    // The type is checked first because value() throws when the key exists with another type;
    // "path" is checked for the same reason before it is read below.
    if (doc.contains("loop") && !doc["loop"].is_boolean()) return fail("\"loop\" must be true or false");
    clip->loop = doc.value("loop", false);
    if (doc.contains("length")) {
        if (!doc["length"].is_number() || doc["length"].get<float>() < 0.0f)
            return fail("\"length\" must be a number of seconds >= 0");
        clip->m_Length = doc["length"].get<float>();
    }
    if (!doc.contains("tracks") || !doc["tracks"].is_array()) return fail("\"tracks\" must be a list");
    for (size_t ti = 0; ti < doc["tracks"].size(); ++ti) {
        const nlohmann::json& t = doc["tracks"][ti];
        const std::string where = "track " + std::to_string(ti);
        if (!t.is_object()) return fail(where + " is not an object");
        AnimProperty property;
        // The order of these tests matters: indexing a const JSON object is only valid for a key
        // that exists, and get needs a string. property is set only when ParseProperty succeeds.
        if (!t.contains("property") || !t["property"].is_string() ||
            !ParseProperty(t["property"].get<std::string>(), property))
            return fail(where + ": \"property\" must be position, rotation, scale, color or alpha");
        KeyInterpolation trackInterp = KeyInterpolation::Linear;
        if (t.contains("interpolation") && (!t["interpolation"].is_string() ||
                                            !ParseInterpolation(t["interpolation"].get<std::string>(), trackInterp)))
            return fail(where + ": \"interpolation\" must be linear, step or smooth");
        if (t.contains("path") && !t["path"].is_string()) return fail(where + ": \"path\" must be text");
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
            return fail(where + ": \"keys\" must be a non-empty list");
        std::vector<AnimKey> keys;
        for (size_t ki = 0; ki < t["keys"].size(); ++ki) {
            const nlohmann::json& k = t["keys"][ki];
            const std::string kwhere = where + " key " + std::to_string(ki);
            AnimKey key;
            // Each key starts with the track's mode and replaces it only if it names its own.
            key.interpolation = trackInterp;
            if (!k.is_object() || !k.contains("time") || !k["time"].is_number())
                return fail(kwhere + ": needs a \"time\" number");
            key.time = k["time"].get<float>();
            if (!k.contains("value") || !ParseValue(k["value"], property, key.value))
                return fail(kwhere + ": \"value\" has the wrong shape for " + t["property"].get<std::string>());
            if (k.contains("interpolation") &&
                (!k["interpolation"].is_string() ||
                 !ParseInterpolation(k["interpolation"].get<std::string>(), key.interpolation)))
                return fail(kwhere + ": \"interpolation\" must be linear, step or smooth");
            keys.push_back(key);
        }
        // The file may list keys in any order; Sample needs them ascending.
        std::stable_sort(keys.begin(), keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        clip->tracks.push_back(AnimationTrack{t.value("path", std::string()), property, std::move(keys)});
    }
    return ParseResult{clip, ""};
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& relativePath) {
    // Any ".." is refused, even inside a file name such as "a..b.json".
    if (relativePath.empty() || relativePath.front() == '/' || relativePath.find("..") != std::string::npos) {
        Debug::LogError("[AnimationClip:Load] '" + relativePath +
                        "' is not a path inside the assets folder; use one such as \"animations/ball_splash.json\"");
        return nullptr;
    }
    const std::optional<std::string> text = Resources::Current().LoadText(relativePath);
    if (!text) {
        Debug::LogError("[AnimationClip:Load] cannot read '" + Resources::Current().AssetPath(relativePath) +
                        "'; check that the clip is shipped in the assets folder");
        return nullptr;
    }
    // The path serves as origin, so it appears in error texts and becomes the clip's name when the
    // file gives none.
    ParseResult r = FromJson(*text, relativePath);
    if (!r.clip) Debug::LogError(r.error);
    return r.clip;
}

}  // namespace rf
