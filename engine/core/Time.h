#pragma once
#include <cstdint>

namespace rf {

// The engine's clocks for the current frame. Game time runs at `timeScale` times real time;
// real time ignores the scale. During a fixed step `deltaTime` is the fixed step.
struct Clock {
    double time = 0.0;          // game seconds since start
    double unscaledTime = 0.0;  // real seconds since start (sum of frame deltas)
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// Static access to the running engine's clock, for game code.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedDeltaTime();
    static float timeScale();
    // Scales game time; 0 freezes it (real-time waits and unscaled tweens go on).
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

}  // namespace rf
