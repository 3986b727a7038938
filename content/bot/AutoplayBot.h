#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "content/bot/LayerProfile.h"
#include "engine/core/Ref.h"

namespace rf {
class Engine;
class GameObject;
class ScriptedInputSource;
}  // namespace rf
class Base;

namespace content {

// How the built-in player plays.
struct BotSettings {
    // 0..1: how exact its aim is, how quickly it reacts and drags, how often it catches its
    // own mistake before the ball lands.
    float skill = 0.85f;
    // Frames before it reacts to a layer it has just seen (a skill-dependent jitter is added).
    int reactionFrames = 12;
    // Frames it looks at a screen before tapping its button.
    int menuDelayFrames = 30;
    // Seeds its own draws (aim error, reaction jitter); the game's draws are not touched.
    uint64_t seed = 0;
};

// The autoplay player. At the end of every frame it looks at the game as a player would (the
// ball's position, the tower's layers below the ball, which screen is up) and queues the
// next frame's input on the engine's scripted pointer: it presses a screen's button (Play,
// Continue, Restart) once the screen has settled, and during play it drags the tower so
// that a gap, or else a safe solid spot, comes under the ball. It looks at most two layers
// ahead, reacts to a new layer only after its reaction time, and never touches the game's
// state directly.
//
// It needs the engine's scripted input source (set it before constructing the bot) and
// must not outlive the engine.
class AutoplayBot {
public:
    AutoplayBot(rf::Engine& engine, BotSettings settings);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // One look and one action; the engine calls it at the end of each frame.
    void Step(float deltaTime);

    const BotSettings& settings() const { return m_Settings; }
    // Buttons pressed and drags started so far.
    int taps() const { return m_Taps; }
    int drags() const { return m_Drags; }

private:
    // What the bot remembers of a layer it has seen.
    struct Seen {
        rf::Ref<rf::GameObject> layer;
        uint64_t readyAt = 0;       // frame from which it reacts to it
        float aimError = 0.0f;      // degrees its aim is off for this layer
        bool careful = false;       // it notices when that error would land it on danger
        bool aimedThrough = false;  // its last aim was a gap of this layer
        float widen = 0.0f;         // degrees it adds to the ball after bouncing where it aimed through
    };

    void Screens();
    void Play();
    void Drive(float remaining, const LayerProfile& next, float ballAngle, float halfWidth, bool low, bool inSlab);
    void Press(float x);
    void Release();
    Seen& Remember(rf::GameObject& layer);
    bool Ready(const Seen& s) const;
    // Own draws: uniform in [0, 1) and normal (mean 0, deviation 1).
    float Uniform();
    float Normal();

    rf::Engine& m_Engine;
    BotSettings m_Settings;
    int m_Hook = 0;
    uint64_t m_Frame = 0;
    uint64_t m_Rng[2];

    // Screens: the button last pressed is not pressed again until the screen changes.
    int m_ScreenFrames = 0;
    const void* m_ScreenSeen = nullptr;
    const void* m_ScreenTapped = nullptr;
    int m_Taps = 0;

    // The pointer.
    bool m_Held = false;
    float m_X = 0.0f;
    int m_Drags = 0;

    // Play.
    const Base* m_Tower = nullptr;  // the tower the memory below belongs to
    std::deque<Seen> m_Seen;  // a deque: remembering a layer keeps references to the others
    std::optional<float> m_PreviousTurn;
    std::optional<float> m_LastBallY;
    bool m_Falling = false;
};

}  // namespace content
