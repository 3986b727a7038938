#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rf {

// What a layer is playing.
struct AnimatorStateInfo {
    std::string fullPath;   // "Base Layer.Splash"; empty when the layer plays nothing
    std::string shortName;  // "Splash"
    // Time into the state over its length; keeps counting past 1 on looping states.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    bool loop = false;
    bool isPlaying = false;  // false once a non-looping state reached its end
    // Whether `name` is this state, as "Layer.State" or as the bare state name.
    bool IsName(const std::string& name) const { return !shortName.empty() && (name == fullPath || name == shortName); }
};

// Plays keyframe clips on its object and the object's descendants, one state at a time
// per layer. Layer 0 is "Base Layer"; states are named "Base Layer.Splash" (layer name,
// a point, state name) or just "Splash". Time runs with the scaled frame time and the
// pose is written after every Update of the frame (LateUpdate). A disabled animator
// writes nothing; enabling it starts each layer's default state again.
class Animator : public Component {
public:
    float speed = 1.0f;  // multiplies every state's speed

    // Adds a layer (after "Base Layer"); returns its index.
    int AddLayer(const std::string& name);
    // Adds or replaces a state; the default state starts whenever the animator is enabled.
    void AddState(const std::string& stateName, AnimationClipPtr clip, int layer = 0, float stateSpeed = 1.0f,
                  bool isDefault = false);
    // Reads layers and states from a shipped controller file:
    //   {"layers": [{"name": "Base Layer", "default": "Idle",
    //                "states": [{"name": "Splash", "clip": "animations/ball_splash.json", "speed": 1}]}]}
    // Returns false (logged) when the file or one of its clips cannot be read.
    bool LoadController(const std::string& relativePath);

    // Starts a state from `normalizedTime` (0 = its start, 0.5 = half-way), restarting it
    // when it already plays. `layer` -1 takes the layer from the name, or searches every
    // layer for a bare name. Unknown states are logged and change nothing.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    bool HasState(const std::string& stateName, int layer = -1) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    // Set once the animator was first enabled (its default states have started).
    bool isInitialized() const { return m_Initialized; }
    // Restarts every layer's default state (layers without one stop) and writes the pose.
    void Rebind();
    // Writes the current pose of every layer now.
    void Sample();

protected:
    // Starts each layer's default state.
    void OnEnable() override;
    // Advances every playing state and writes the pose.
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
        float speed = 1.0f;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = -1;
        int current = -1;
        float time = 0.0f;  // seconds into the current state
        bool playing = false;
        std::vector<Ref<GameObject>> targets;  // one per track of the current clip
    };
    bool Find(const std::string& stateName, int layer, int& outLayer, int& outState) const;
    void Start(Layer& layer, int state, float seconds);
    void SampleLayer(Layer& layer);
    Layer& EnsureBaseLayer();

    std::vector<Layer> m_Layers;
    bool m_Initialized = false;
};

}  // namespace rf
