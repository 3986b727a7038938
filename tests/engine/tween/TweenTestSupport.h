#pragma once
#include <functional>

#include "engine/tween/TweenManager.h"

namespace rf::tweentest {

// A linear tween of `value` to `end`; `writes`, when given, counts setter calls.
inline TweenHandle Linear(TweenManager& tweens, float& value, float end, float duration, int* writes = nullptr) {
    return tweens
        .To<float>([&value] { return value; },
                   [&value, writes](float v) {
                       value = v;
                       if (writes) ++*writes;
                   },
                   end, duration)
        .SetEase(Ease::Linear);
}

// Runs `seconds` of frames of `dt` on both clocks.
inline void RunFor(TweenManager& tweens, float seconds, float dt = 0.25f) {
    for (float t = 0.0f; t + dt * 0.5f < seconds; t += dt) tweens.Update(dt, dt);
}

}  // namespace rf::tweentest
