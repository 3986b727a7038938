#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rf {

// What a track drives on its target object.
enum class AnimProperty {
    Position,  // local position (xyz)
    Rotation,  // local Euler angles in degrees (xyz)
    Scale,     // local scale (xyz)
    Color,     // colour (rgba) of the object's registered colour targets
    Alpha,     // alpha (x) of the object's registered alpha targets
};

// How the value moves from a key to the next one.
enum class KeyInterpolation {
    Linear,
    Step,    // holds the key's value until the next key
    Smooth,  // eases out of the key and into the next (zero slope at both)
};

struct AnimKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};
    KeyInterpolation interpolation = KeyInterpolation::Linear;  // towards the next key
};

// Keys of one property of one object, found by `path` from the animator's object ("" is
// the object itself, "Visual/Body" a descendant).
struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;  // sorted by time

    // The value at `time` seconds; the first and last keys hold beyond the ends.
    glm::vec4 Sample(float time) const;
};

// A small keyframe animation: tracks of local pose, colour and alpha over `length`
// seconds. Built in code with AddTrack, or read from JSON:
//
//   {"name": "Splash", "loop": false, "length": 0.3,
//    "tracks": [{"path": "Visual", "property": "scale", "interpolation": "smooth",
//                "keys": [{"time": 0, "value": [1, 1, 1]},
//                         {"time": 0.1, "value": [1.3, 0.7, 1.3], "interpolation": "step"}]}]}
//
// "property" is position, rotation, scale, color or alpha; "interpolation" (per track,
// overridable per key) is linear, step or smooth; alpha values are plain numbers.
// Without "length" the clip lasts until its last key.
class AnimationClip {
public:
    struct ParseResult {
        std::shared_ptr<AnimationClip> clip;
        std::string error;
    };

    std::string name;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Adds a track (keys are sorted; each takes `interpolation`). Returns *this to chain.
    AnimationClip& AddTrack(std::string path, AnimProperty property, std::vector<AnimKey> keys,
                            KeyInterpolation interpolation = KeyInterpolation::Linear);
    // Seconds: the explicit length if set, else the time of the last key.
    float length() const;
    void SetLength(float seconds) { m_Length = seconds; }

    static ParseResult FromJson(const std::string& text, const std::string& origin);
    // Reads a shipped clip ("animations/ball_splash.json"); logs and returns nullptr when it
    // cannot be read or parsed.
    static std::shared_ptr<AnimationClip> Load(const std::string& relativePath);

private:
    float m_Length = -1.0f;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace rf
